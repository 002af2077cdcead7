#include "shell/ui/FrmAboutAccess.h"

#include "shell/SystemInfo.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// A padlock, drawn rather than shipped as a file.
QPixmap padlock()
{
    // A 48 by 48 transparent pixmap, so only the lock's strokes and fills show on the dialog
    // background.
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 100), 5));
    // Qt arc angles are in sixteenths of a degree: starting at 0 and spanning 180 * 16 draws the
    // upper half-ellipse that forms the shackle.
    p.drawArc(QRectF(13, 5, 22, 26), 0, 180 * 16);
    // The two short legs join the ends of the arc to the body, which starts at y = 22.
    p.drawLine(QPointF(13, 18), QPointF(13, 24));
    p.drawLine(QPointF(35, 18), QPointF(35, 24));
    QPainterPath body;
    body.addRoundedRect(QRectF(7, 22, 34, 23), 4, 4);
    // A vertical gradient across the body's height, from y 22 to 45, lighter at the top.
    QLinearGradient g(0, 22, 0, 45);
    g.setColorAt(0, QColor(240, 200, 70));
    g.setColorAt(1, QColor(190, 140, 30));
    p.setPen(QPen(QColor(130, 95, 20), 1));
    // The body is filled first and then outlined, so the outline stays visible over the fill.
    p.fillPath(body, g);
    p.drawPath(body);
    p.setBrush(QColor(60, 45, 10));
    p.setPen(Qt::NoPen);
    // The keyhole is a dot with a narrow slot below it, drawn without an outline.
    p.drawEllipse(QPointF(24, 31), 3.5, 3.5);
    p.drawRect(QRectF(22.5, 32, 3, 8));
    return pm;
}

} // namespace

// A grid holds everything. The icon takes rows 0 to 2 of column 0, and the texts sit beside it in
// columns 1 and 2. The separator spans row 3, the warning takes rows 4 and 5, and the buttons
// stack in column 2.
FrmAboutAccess::FrmAboutAccess(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAboutAccess"));
    setWindowTitle(QStringLiteral("About Access Control"));

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("picIcon"));
    icon->setPixmap(padlock());
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto *title = new QLabel(QStringLiteral("Access Control"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    title->setFont(big);

    // The build number comes from the class constant, 3014, giving "Version 3014".
    auto *version = new QLabel(QStringLiteral("Version %1").arg(Version), this);
    version->setObjectName(QStringLiteral("lblVersion"));

    auto *description =
        new QLabel(QStringLiteral("Access Control adalah pengaman login yang melindungi Tirasol dari pemakai yang "
                                  "tidak berhak: hanya pemakai terdaftar dengan password yang benar dapat masuk."),
                   this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);
    description->setFixedWidth(360);

    auto *disclaimer =
        new QLabel(QStringLiteral("Peringatan: program ini dilindungi oleh undang-undang hak cipta. Memperbanyak atau "
                                  "menyebarkan program ini, seluruhnya atau sebagian, tanpa izin tertulis dari Dana "
                                  "Pensiun Bentarsa akan dituntut sesuai hukum yang berlaku."),
                   this);
    disclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    disclaimer->setWordWrap(true);
    disclaimer->setFixedWidth(320);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_sysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    m_sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_sysInfo, &QPushButton::clicked, this, &FrmAboutAccess::StartSysInfo);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 3, 1);
    grid->addWidget(title, 0, 1, 1, 2);
    grid->addWidget(version, 1, 1, 1, 2);
    grid->addWidget(description, 2, 1, 1, 2);
    grid->addWidget(line, 3, 0, 1, 3);
    grid->addWidget(disclaimer, 4, 0, 2, 2);
    grid->addWidget(m_ok, 4, 2);
    grid->addWidget(m_sysInfo, 5, 2, Qt::AlignTop);
    grid->setColumnMinimumWidth(0, 60);
    grid->setColumnStretch(1, 1);
    // A fixed size constraint keeps the dialog at its layout's size, while the fixed label widths
    // set how the texts wrap.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    ui::installEnterKeys(this, m_ok);
    // OK is given to both the Enter-key and cancel-button helpers, so there is no separate cancel
    // button.
    ui::setCancelButton(this, m_ok);
}

void FrmAboutAccess::StartSysInfo()
{
    // A default-constructed QSettings reads the application's own settings scope.
    const QSettings settings;
    if (!SystemInfo::start(settings))
        ui::plain(this, QStringLiteral("System Information Is Unavailable At This Time"));
}
