/*
 * The system setup dialog: a tab of company profile fields and a tab of accounting-period and
 * journal-code fields, loaded from SetupStore and saved back on OK. The constructor builds the
 * widgets, fills the date lists, loads the stored values into m_loaded and shows them through
 * TampilData. cmdOK_Click reads them back with currentValues, validates them, and passes both the
 * loaded and the new values to SetupStore::save. The website is label text, changed through the
 * URLAddress dialog and opened by a click that the event filter turns into lblWebsite_Click.
 */
#include "shell/ui/SetupSistem.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "shell/ui/MarvestaUi.h"
#include "shell/ui/URLAddress.h"
#include "ui/Buttons.h"
#include "ui/EnterKeys.h"
#include "ui/KeyFilters.h"
#include "ui/TextBox.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

SetupSistem::SetupSistem(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SetupSistem"));
    setWindowTitle(QStringLiteral("Setup Sistem"));

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));

    auto *company = new QWidget(tabs);
    auto *companyLayout = new QVBoxLayout(company);
    auto *cf = new QFormLayout;
    companyLayout->addLayout(cf);
    companyLayout->addStretch();
    // Each label becomes its field's buddy, so the label's shortcut moves focus to that field.
    const auto row = [cf](const QString &caption, QWidget *field) {
        auto *l = new QLabel(caption);
        l->setBuddy(field);
        cf->addRow(l, field);
    };
    m_namaPers = lineEdit("txtNamaPers", 50);
    m_gedung = lineEdit("txtGedung", 50);
    m_alamat = new QPlainTextEdit(this);
    m_alamat->setObjectName(QStringLiteral("txtAlamat"));
    // Tab moves focus onward instead of typing a tab character into the address.
    m_alamat->setTabChangesFocus(true);
    m_alamat->setFixedHeight(60);
    m_kodePos = lineEdit("txtKodePos", 5);
    ui::digitsOnly(m_kodePos);
    m_telepon = lineEdit("txtTelepon", 50);
    m_fax = lineEdit("txtFax", 50);
    m_website = new QLabel(this);
    m_website->setObjectName(QStringLiteral("lblWebsite"));
    // Plain text format keeps a stored address from being read as rich-text markup.
    m_website->setTextFormat(Qt::PlainText);
    m_website->setToolTip(QStringLiteral("Click to visit me"));
    m_website->setCursor(Qt::PointingHandCursor);
    m_website->setStyleSheet(QStringLiteral("color: #1a4fa0; text-decoration: underline;"));
    // A QLabel emits no click signal, so clicks are caught in eventFilter instead.
    m_website->installEventFilter(this);
    m_change = new QPushButton(QStringLiteral("&Change"), this);
    m_change->setObjectName(QStringLiteral("cmdChange"));
    row(QStringLiteral("Nama Perusahaan"), m_namaPers);
    row(QStringLiteral("Gedung"), m_gedung);
    row(QStringLiteral("Alamat"), m_alamat);
    row(QStringLiteral("Kode Pos"), m_kodePos);
    row(QStringLiteral("Telepon"), m_telepon);
    row(QStringLiteral("Fax."), m_fax);
    auto *web = new QWidget(company);
    auto *wl = new QHBoxLayout(web);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(m_website, 1);
    wl->addWidget(m_change);
    auto *webLabel = new QLabel(QStringLiteral("Web Site"));
    // The website row has no editable field, so the row's label uses the Change button as its
    // buddy.
    webLabel->setBuddy(m_change);
    cf->addRow(webLabel, web);
    tabs->addTab(company, QStringLiteral("Company &Profile"));

    auto *accounting = new QWidget(tabs);
    auto *al = new QVBoxLayout(accounting);
    auto *period = new QGroupBox(QStringLiteral("Periode Akuntansi"), accounting);
    auto *pg = new QGridLayout(period);
    m_tanggalAwal = periodBox("TanggalAwal");
    m_bulanAwal = periodBox("BulanAwal");
    m_tahunAwal = periodBox("TahunAwal");
    m_tanggalAkhir = periodBox("TanggalAkhir");
    m_bulanAkhir = periodBox("BulanAkhir");
    m_tahunAkhir = periodBox("TahunAkhir");
    // Lays one date out as day, "-", month, "-", year across six grid columns. Only the day list
    // is a label's buddy, so accessible names tell the three lists apart.
    const auto periodRow = [pg](int r, const QString &caption, QComboBox *d, QComboBox *m, QComboBox *y) {
        auto *l = new QLabel(caption);
        l->setBuddy(d);
        pg->addWidget(l, r, 0);
        pg->addWidget(d, r, 1);
        pg->addWidget(new QLabel(QStringLiteral("-")), r, 2);
        pg->addWidget(m, r, 3);
        pg->addWidget(new QLabel(QStringLiteral("-")), r, 4);
        pg->addWidget(y, r, 5);
        d->setAccessibleName(caption + QStringLiteral(" (tanggal)"));
        m->setAccessibleName(caption + QStringLiteral(" (bulan)"));
        y->setAccessibleName(caption + QStringLiteral(" (tahun)"));
    };
    periodRow(0, QStringLiteral("Awal Periode"), m_tanggalAwal, m_bulanAwal, m_tahunAwal);
    periodRow(1, QStringLiteral("Akhir Periode"), m_tanggalAkhir, m_bulanAkhir, m_tahunAkhir);
    auto *codes = new QGroupBox(QStringLiteral("Kode Jurnal"), accounting);
    auto *kf = new QFormLayout(codes);
    // Each journal code allows 4 characters, and the returned edit is kept in its member.
    const auto code = [this, kf](const QString &caption, const char *name) {
        QLineEdit *e = lineEdit(name, 4);
        e->setMaximumWidth(80);
        auto *l = new QLabel(caption);
        l->setBuddy(e);
        kf->addRow(l, e);
        return e;
    };
    m_kasMasuk = code(QStringLiteral("Kas Masuk"), "txtKasMasuk");
    m_kasKeluar = code(QStringLiteral("Kas Keluar"), "txtKasKeluar");
    m_bankMasuk = code(QStringLiteral("Bank Masuk"), "txtBankMasuk");
    m_bankKeluar = code(QStringLiteral("Bank Keluar"), "txtBankKeluar");
    m_jurnalMemorial = code(QStringLiteral("Jurnal Memorial"), "txtJurnalMemorial");
    m_penyesuaian = code(QStringLiteral("Jurnal Penyesuaian"), "txtPenyesuaian");
    m_balik = code(QStringLiteral("Jurnal Balik"), "txtJurnalBalik");
    al->addWidget(period);
    al->addWidget(codes);
    tabs->addTab(accounting, QStringLiteral("&Akuntansi"));

    const ui::DialogButtons buttons = ui::okCancelHelp(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons.row);

    connect(m_ok, &QPushButton::clicked, this, &SetupSistem::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &SetupSistem::cmdCancel_Click);
    connect(m_change, &QPushButton::clicked, this, &SetupSistem::cmdChange_Click);

    for (QComboBox *y : {m_tahunAwal, m_tahunAkhir})
        modMarvesta::IsiTahun(y);
    for (QComboBox *m : {m_bulanAwal, m_bulanAkhir})
        modMarvesta::IsiBulan(m);
    for (QComboBox *d : {m_tanggalAwal, m_tanggalAkhir})
        modMarvesta::IsiTanggal(d);
    // What is stored now: a change another desktop saved before this window opened is no conflict.
    m_loaded = SetupStore::load(Database::get());
    TampilData(m_loaded);
    ui::installEnterKeys(this, m_ok);
}

QLineEdit *SetupSistem::lineEdit(const char *name, int maxLength)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    ui::limitText(e, maxLength);
    return e;
}

QComboBox *SetupSistem::periodBox(const char *name)
{
    auto *c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    // Editable with NoInsert, so typed text never becomes a new item, yet a stored value can be
    // shown even when it is not among the items.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    ui::listOnly(c);
    return c;
}

void SetupSistem::TampilData(const SetupValues &v)
{
    // Shown whole and saved back as stored unless changed.
    ui::showText(m_namaPers, v.namaPerusahaan);
    ui::showText(m_gedung, v.gedung);
    ui::showText(m_alamat, v.alamat);
    ui::showText(m_kodePos, v.kodePos);
    ui::showText(m_telepon, v.telepon);
    ui::showText(m_fax, v.fax);
    m_website->setText(v.website);
    ui::showText(m_kasMasuk, v.kasMasuk);
    ui::showText(m_kasKeluar, v.kasKeluar);
    ui::showText(m_bankMasuk, v.bankMasuk);
    ui::showText(m_bankKeluar, v.bankKeluar);
    ui::showText(m_jurnalMemorial, v.jurnalMemorial);
    ui::showText(m_penyesuaian, v.penyesuaian);
    ui::showText(m_balik, v.balik);
    // setEditText puts the stored text into each editable list as it is, whether or not it matches
    // an item.
    m_tanggalAwal->setEditText(v.tanggalAwal);
    m_tanggalAkhir->setEditText(v.tanggalAkhir);
    m_bulanAwal->setEditText(v.bulanAwal);
    m_bulanAkhir->setEditText(v.bulanAkhir);
    m_tahunAwal->setEditText(v.tahunAwal);
    m_tahunAkhir->setEditText(v.tahunAkhir);
}

SetupValues SetupSistem::currentValues() const
{
    SetupValues v;
    v.namaPerusahaan = ui::textToSave(m_namaPers);
    v.gedung = ui::textToSave(m_gedung);
    v.alamat = ui::textToSave(m_alamat);
    v.kodePos = ui::textToSave(m_kodePos);
    v.telepon = ui::textToSave(m_telepon);
    v.fax = ui::textToSave(m_fax);
    // The website is taken from the label's text as it stands, not through textToSave like the
    // edits.
    v.website = m_website->text();
    v.kasMasuk = ui::textToSave(m_kasMasuk);
    v.kasKeluar = ui::textToSave(m_kasKeluar);
    v.bankMasuk = ui::textToSave(m_bankMasuk);
    v.bankKeluar = ui::textToSave(m_bankKeluar);
    v.jurnalMemorial = ui::textToSave(m_jurnalMemorial);
    v.penyesuaian = ui::textToSave(m_penyesuaian);
    v.balik = ui::textToSave(m_balik);
    // currentText of an editable list is its edit text, which may lie outside the list's items.
    v.tanggalAwal = m_tanggalAwal->currentText();
    v.bulanAwal = m_bulanAwal->currentText();
    v.tahunAwal = m_tahunAwal->currentText();
    v.tanggalAkhir = m_tanggalAkhir->currentText();
    v.bulanAkhir = m_bulanAkhir->currentText();
    v.tahunAkhir = m_tahunAkhir->currentText();
    return v;
}

void SetupSistem::cmdOK_Click()
{
    const SetupValues v = currentValues();
    QString title;
    // An empty refusal means the values passed. Otherwise the returned text and title go into the
    // error box and nothing is saved.
    const QString refusal = SetupStore::validate(v, &title);
    if (!refusal.isEmpty()) {
        ui::critical(this, refusal, title);
        return;
    }
    try {
        // The loaded values are passed along with the new ones as the base the store compares
        // against for changes made elsewhere since the window opened.
        SetupStore::save(Database::get(), m_loaded, v);
    } catch (const DbError &e) {
        // After a database failure the dialog stays open with the typed values kept, so saving can
        // be tried again.
        ui::databaseFailure(this, QStringLiteral("Setup Sistem tidak dapat disimpan"), e,
                            QStringLiteral("Setup Sistem"));
        return;
    }
    accept();
}

void SetupSistem::cmdCancel_Click()
{
    reject();
}

void SetupSistem::cmdChange_Click()
{
    // The address dialog is handed the website label itself. currentValues and lblWebsite_Click
    // both read the website from that label's text.
    URLAddress dialog(m_website, this);
    ui::execModal(&dialog);
}

void SetupSistem::lblWebsite_Click()
{
    // A blank label opens nothing and shows no error.
    if (m_website->text().trimmed().isEmpty())
        return;
    // fromUserInput gives a bare host name the http scheme before it is opened.
    const QUrl url = QUrl::fromUserInput(m_website->text().trimmed());
    // When openUrl returns false, the box quotes the address as typed, trimmed.
    if (!ui::openUrl(url))
        ui::critical(this,
                     QStringLiteral("Alamat \"%1\" tidak dapat dibuka: hanya alamat http, https atau mailto.")
                         .arg(m_website->text().trimmed()),
                     QStringLiteral("Web Site"));
}

bool SetupSistem::eventFilter(QObject *watched, QEvent *event)
{
    // Only a mouse release on the label counts as a click, and it is consumed here; all other
    // events and widgets go on to QDialog's filter.
    if (watched == m_website && event->type() == QEvent::MouseButtonRelease) {
        lblWebsite_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
