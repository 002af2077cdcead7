/*
 * Warns before posting while older journals are still unposted. CekTransaksiBelumPosting reads the
 * list from the database, and only when its total is non-zero builds the dialog, fills it through
 * tampilkan and shows it modally. The dialog blinks a warning icon on a timer, states the cut-off
 * date, lists each group's title followed by its lines, and shows the total below.
 */
#include "shell/ui/UnpostingTransaksi.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "ui/EnterKeys.h"
#include "ui/Ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// A sentence prefix: the constructor shows it alone, and tampilkan appends the long form of the
// cut-off date.
const QString TanggalAwal =
    QStringLiteral("Posting tidak dapat dilakukan selama masih ada transaksi yang belum diposting sebelum tanggal: ");
}

UnpostingTransaksi::UnpostingTransaksi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UnpostingTransaksi"));
    setWindowTitle(QStringLiteral("Daftar Transaksi"));

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    m_image->setAccessibleName(QStringLiteral("Peringatan"));
    QSizePolicy keep = m_image->sizePolicy();
    keep.setRetainSizeWhenHidden(true); // blinking must not move the text
    m_image->setSizePolicy(keep);
    m_tanggal = new QLabel(TanggalAwal, this);
    m_tanggal->setObjectName(QStringLiteral("lblTanggal"));
    m_tanggal->setWordWrap(true);
    auto *label1 = new QLabel(QStringLiteral("Berikut daftar transaksi yang harus diposting terlebih dulu:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List"));
    label1->setBuddy(m_list);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblTotal"));

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_help->setObjectName(QStringLiteral("cmdHelp"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_image, 0, Qt::AlignTop);
    top->addWidget(m_tanggal, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_total, 1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(label1);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(560, 360);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setInterval(300);
    // Every 300 ms the icon flips between shown and hidden; the timer runs from construction for
    // the dialog's whole life and stops with it as a member.
    connect(&m_timer, &QTimer::timeout, this, [this] { m_image->setVisible(m_image->isHidden()); });
    m_timer.start();
    ui::installEnterKeys(this, m_ok);
}

void UnpostingTransaksi::tampilkan(const UnpostedJournals::Daftar &daftar, const QDate &tanggal)
{
    // Cleared first so that a second call replaces the rows rather than appending to them; titles
    // and lines go into one flat list, so a group with two lines gives three rows.
    m_list->clear();
    for (const UnpostedJournals::Kelompok &k : daftar.kelompok) {
        m_list->addItem(k.judul);
        m_list->addItems(k.baris);
    }
    m_tanggal->setText(TanggalAwal + Dates::longDate(tanggal));
    // The count comes from daftar.total, not from the rows, so the group titles never add to it.
    m_total->setText(QStringLiteral("Total Transaksi= %1 transaksi").arg(daftar.total));
}

namespace modMarvesta {

bool CekTransaksiBelumPosting(const QDate &tanggal, QWidget *parent)
{
    UnpostedJournals::Daftar daftar;
    try {
        daftar = UnpostedJournals::cari(Database::get(), tanggal);
    } catch (const DbError &e) {
        ui::databaseFailure(parent, QStringLiteral("Transaksi yang belum diposting tidak dapat diperiksa"), e,
                            QStringLiteral("Posting"));
        return true;
    }
    if (daftar.total == 0)
        return false;
    // Built on the stack only when there is something to show; it is destroyed, with its timer,
    // once the modal run returns.
    UnpostingTransaksi window(parent);
    window.tampilkan(daftar, tanggal);
    ui::execModal(&window);
    return true;
}

} // namespace modMarvesta
