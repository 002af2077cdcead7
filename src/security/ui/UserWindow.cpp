/*
 * A dialog that adds a user or maintains the one named in gUserTerpilih, depending on its kind.
 * The constructor builds the profile, the access days, the access period and hours, and read-only
 * login information; maintenance then fills them through LoadUser and notes what each box showed.
 * Authorize runs cmdAdd_Click: collect checks the boxes and gathers a UserRecord and an optional
 * new password, keepUnchanged turns values still shown as loaded back into the stored ones, and
 * the Saved result of UserStore::insert or update picks the message. Stored access values that
 * cannot be read are shown as NotRead and written back as stored unless the user fills them.
 */
#include "security/ui/UserWindow.h"

#include "db/Database.h"
#include "db/Dates.h"
#include "db/DbError.h"
#include "db/RowEdit.h"
#include "security/PasswordText.h"
#include "security/SecurityPolicy.h"
#include "security/ui/ConfirmPassword.h"
#include "security/ui/PasswordBox.h"
#include "shell/modMarvesta.h"
#include "shell/ui/MarvestaUi.h"
#include "ui/Buttons.h"
#include "ui/Display.h"
#include "ui/EnterKeys.h"
#include "ui/TextBox.h"
#include "ui/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Index 0 to 6 runs from Monday to Sunday, the same index m_days and UserRecord::days use; the
// names become the check boxes' object names.
const char *const DayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "saturday", "Sunday"};
const char *const DayCaptions[7] = {"Se&nin", "Se&lasa", "&Rabu", "&Kamis", "&Jumat", "Sa&btu", "&Minggu"};
// The names and captions pair by index, and LoadUser fills m_info in this order.
const char *const InfoNames[8] = {"CreatedBy", "dateCreated", "timeCreated", "ModifiedBy",
                                  "datemodified", "TimeModified", "LastLogin", "LastFailed"};
const char *const InfoCaptions[8] = {"Dibuat oleh",          "Tanggal dibuat",        "Waktu dibuat",
                                     "Dimodifikasi oleh",    "Tanggal dimodifikasi",  "Waktu dimodifikasi",
                                     "Terakhir login sukses", "Terakhir login gagal"};
// The only group offered, so a loaded user of any other group shows an empty box, which collect
// refuses.
const QString InitialUser = QStringLiteral("Initial User");
const QString NotRead = QStringLiteral("tidak terbaca");

// Drops seconds and milliseconds: 08:30:45.5 gives 08:30. An invalid time stays invalid, because
// its hour and minute come back as -1.
QTime minutes(const QTime &t)
{
    return QTime(t.hour(), t.minute());
}

// An invalid time shows as an empty box.
QString shortTime(const QTime &t)
{
    return t.isValid() ? ui::displayLocale().toString(t, QStringLiteral("h:mm AP")) : QString();
}

// An invalid stamp shows as an empty box.
QString stamp(const QDateTime &dt)
{
    return dt.isValid() ? Dates::toSqlDateTime(dt) : QString();
}

} // namespace

// An hour picker that can show a stored hour it cannot read. That state is no hour the box can be
// set to, so any hour set after it, 00:00 included, is a change: typed, stepped or set by the program.
class HourBox : public QTimeEdit
{
public:
    HourBox(QWidget *parent, const char *name, const QTime &t) : QTimeEdit(t, parent)
    {
        setObjectName(QString::fromLatin1(name));
        setDisplayFormat(QStringLiteral("HH:mm"));
        // Any real change of hour ends the unread state.
        connect(this, &QTimeEdit::timeChanged, this, [this] { m_unread = false; });
    }

    // The first setTime can emit timeChanged, which clears the flag, so the flag is set after it.
    // The second call repeats the same value, so no timeChanged clears the flag again, and the
    // text is redrawn with the flag now on.
    void showUnread()
    {
        setTime(Unread);
        m_unread = true;
        // Drawn again, now as not read.
        setTime(Unread);
    }
    bool unread() const { return m_unread; }

protected:
    // NotRead appears only while the flag is on and the value is still the marker.
    QString textFromDateTime(const QDateTime &dt) const override
    {
        // By the value: an hour set is drawn before timeChanged ends the state.
        return m_unread && dt.time() == Unread ? NotRead : QTimeEdit::textFromDateTime(dt);
    }
    StepEnabled stepEnabled() const override
    {
        // Both arrows stay live while unread, so the first step reaches stepBy and settle.
        return m_unread ? StepUpEnabled | StepDownEnabled : QTimeEdit::stepEnabled();
    }
    void stepBy(int steps) override
    {
        // Stepping up from an unread hour settles to 00:00 with the hour selected, then steps: one
        // step up gives 01:00.
        settle();
        QTimeEdit::stepBy(steps);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString text = event->text();
        // Only printable text, Backspace and Delete count as edits; moving keys pass through
        // unchanged.
        const bool edits = (!text.isEmpty() && text.front().isPrint()) || event->key() == Qt::Key_Backspace ||
                           event->key() == Qt::Key_Delete;
        if (m_unread && edits) {
            // A digit starts an hour; anything else would only edit the words.
            if (text.isEmpty() || !text.front().isDigit()) {
                event->accept();
                return;
            }
            // A digit typed into an unread box replaces 00:00's hour section rather than the
            // words.
            settle();
        }
        QTimeEdit::keyPressEvent(event);
    }

private:
    // Not a whole minute, which is all the box sets; only the program's own setTime could match it.
    static inline const QTime Unread = QTime(12, 0, 0, 1);

    // The first touch of an unread hour starts from 00:00, the hour typed over or stepped from.
    void settle()
    {
        // Only the first touch settles; after that the box behaves as a plain time edit.
        if (!m_unread)
            return;
        // The flag is cleared before setTime so that the 00:00 it sets is drawn as a time, not as
        // NotRead.
        m_unread = false;
        setTime(QTime(0, 0));
        setSelectedSection(HourSection);
    }

    bool m_unread = false;
};

UserWindow::UserWindow(Kind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    const bool modify = kind == Kind::ModifyUser;
    setObjectName(modify ? QStringLiteral("ModifyUser") : QStringLiteral("AddUser"));
    setWindowTitle(caption());

    auto *profile = new QGroupBox(QStringLiteral("Profil User"), this);
    auto *pf = new QFormLayout(profile);
    m_userId = lineEdit("txtUserID", 16);
    m_userName = lineEdit("txtUserName", 30);
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    m_description->setTabChangesFocus(true);
    m_description->setFixedHeight(54);
    m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Text of more than 100 characters is cut to its first 100, and the cursor is moved to the
    // end: a paste of 150 keeps 100. setPlainText fires this slot again, but then the size is 100
    // and nothing more happens.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        // The box takes at most 100 characters, as the column does.
        const QString t = m_description->toPlainText();
        if (t.size() > 100) {
            m_description->setPlainText(t.left(100));
            m_description->moveCursor(QTextCursor::End);
        }
    });
    // The length of 0 does not last: PasswordBox::limit sets its own maximum and a validator that
    // counts characters as a user sees them.
    m_password = lineEdit("txtPassword", 0);
    PasswordBox::limit(m_password);
    m_entitlement = new QComboBox(this);
    m_entitlement->setObjectName(QStringLiteral("cbEntitlement"));
    m_entitlement->addItem(InitialUser);
    // No group is chosen at first, so a new user needs one picked before collect accepts the form.
    m_entitlement->setCurrentIndex(-1);
    m_enabled = checkBox("ckEnabled", QStringLiteral("User Di&aktifkan"));
    m_initial = checkBox("ckInitial", QStringLiteral("Password A&wal"));
    const auto row = [pf](const QString &caption, QWidget *field) {
        auto *l = new QLabel(caption);
        // The buddy lets the label's mnemonic move the focus to its field.
        l->setBuddy(field);
        pf->addRow(l, field);
    };
    row(QStringLiteral("User ID"), m_userId);
    row(QStringLiteral("Nama User"), m_userName);
    row(QStringLiteral("Deskripsi User"), m_description);
    row(QStringLiteral("Password"), m_password);
    row(QStringLiteral("Grup User"), m_entitlement);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_enabled);
    flags->addWidget(m_initial);
    flags->addStretch();
    pf->addRow(QString(), flags);

    auto *days = new QGroupBox(QStringLiteral("Hari Akses"), this);
    auto *dl = new QGridLayout(days);
    for (int i = 0; i < 7; ++i) {
        m_days[i] = checkBox(DayNames[i], QString::fromLatin1(DayCaptions[i]));
        // Four columns: Monday to Thursday fill the first row, Friday to Sunday the second.
        dl->addWidget(m_days[i], i / 4, i % 4);
    }

    auto *access = new QGroupBox(QStringLiteral("Waktu Akses"), this);
    auto *al = new QGridLayout(access);
    m_start = std::make_unique<DateBoxes>(this, QStringLiteral("Awal"), true);
    m_end = std::make_unique<DateBoxes>(this, QStringLiteral("Akhir"), true);
    m_start->addToRow(al, 0, QStringLiteral("Dari Tanggal"));
    m_end->addToRow(al, 1, QStringLiteral("Sampai Tanggal"));
    // The same presets ClearForm sets, 00:00 to 23:59.
    m_startTime = new HourBox(this, "StartTime", QTime(0, 0));
    m_endTime = new HourBox(this, "EndTime", QTime(23, 59));
    auto *fromLabel = new QLabel(QStringLiteral("Dari Jam"));
    fromLabel->setBuddy(m_startTime);
    auto *toLabel = new QLabel(QStringLiteral("Sampai Jam"));
    toLabel->setBuddy(m_endTime);
    al->addWidget(fromLabel, 2, 0);
    al->addWidget(m_startTime, 2, 1, 1, 2);
    al->addWidget(toLabel, 2, 3);
    al->addWidget(m_endTime, 2, 4, 1, 2);

    auto *info = new QGroupBox(QStringLiteral("Informasi Login"), this);
    auto *il = new QGridLayout(info);
    for (int i = 0; i < 8; ++i) {
        m_info[i] = lineEdit(InfoNames[i], 30);
        m_info[i]->setReadOnly(true);
        auto *l = new QLabel(QString::fromLatin1(InfoCaptions[i]));
        l->setBuddy(m_info[i]);
        // Created at the left, modified at the right, the last sign-ins under them.
        const int row = i < 6 ? i % 3 : 3, column = (i < 6 ? i / 3 : i - 6) * 2;
        m_info[i]->setMinimumWidth(140);
        il->addWidget(l, row, column);
        il->addWidget(m_info[i], row, column + 1);
    }

    m_add = ui::pushButton(this, QStringLiteral("cmdAdd"), QStringLiteral("&Authorize"));
    m_help = ui::pushButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"));
    m_exit = ui::pushButton(this, QStringLiteral("cmdExit"), QStringLiteral("&Keluar"));
    QList<QWidget *> buttons{m_add};
    // Only maintenance gets a delete button; later code tests m_del before using it.
    if (modify) {
        m_del = ui::pushButton(this, QStringLiteral("cmdDel"), QStringLiteral("Ha&pus"));
        buttons << m_del;
    }
    buttons << m_help << m_exit;

    auto *left = new QVBoxLayout;
    left->addWidget(profile);
    left->addWidget(days);
    auto *right = new QVBoxLayout;
    right->addWidget(access);
    right->addWidget(info);
    right->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(ui::buttonRow(buttons));

    connect(m_add, &QPushButton::clicked, this, &UserWindow::cmdAdd_Click);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    if (m_del)
        connect(m_del, &QPushButton::clicked, this, &UserWindow::cmdDel_Click);
    // No default button: Enter moves between fields and never closes a half-typed user.
    ui::installEnterKeys(this);

    if (modify) {
        // The presets come first, so that LoadUser changes only what the user has stored.
        m_start->set(Dates::today());
        m_end->setFarEnd();
        LoadUser();
    } else {
        ClearForm();
        m_start->set(Dates::today());
        m_end->setFarEnd();
        // The policy its save applies is read now as well: books that cannot be
        // read are told before a whole user is typed, not after.
        try {
            // The policy itself is discarded here; only a failure to read it matters, and it is
            // reported at once.
            PolicyStore::load(Database::get());
        } catch (const DbError &e) {
            ui::databaseFailure(this, QStringLiteral("%1 gagal dibuka").arg(caption()), e, caption());
        }
    }
}

UserWindow::~UserWindow() = default;

QString UserWindow::caption() const
{
    return m_kind == Kind::AddUser ? QStringLiteral("Membuat User") : QStringLiteral("Modifikasi/Menghapus User");
}

QLineEdit *UserWindow::lineEdit(const char *name, int maxLength)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

QCheckBox *UserWindow::checkBox(const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, this);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// Empties the profile, sets the flags off, every day on and the hours back to their presets, and
// clears the login information. The group and the dates keep what they showed, including after a
// successful add.
void UserWindow::ClearForm()
{
    for (QLineEdit *e : {m_userId, m_userName, m_password})
        e->clear();
    m_description->clear();
    m_initial->setChecked(false);
    m_enabled->setChecked(false);
    m_startTime->setTime(QTime(0, 0));
    m_endTime->setTime(QTime(23, 59));
    for (QCheckBox *d : m_days)
        d->setChecked(true);
    for (QLineEdit *e : m_info)
        e->clear();
}

void UserWindow::LoadUser()
{
    const QString chosen = modMarvesta::state().gUserTerpilih;
    try {
        // An empty result, a user no longer found, leaves the presets shown and m_loaded empty.
        // collect then takes the boxes as typed, and cmdAdd_Click reports the user as not found.
        m_loaded = UserStore::find(Database::get(), chosen);
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("%1 gagal").arg(caption()), e, caption());
        return;
    }
    if (!m_loaded)
        return;
    const UserRecord &u = *m_loaded;
    m_userId->setText(u.userid);
    // Shown whole, and given back as stored while unchanged (ui::textToSave).
    ui::showText(m_userName, u.username);
    ui::showText(m_description, u.description);
    m_initial->setChecked(u.initial.value_or(false));
    // NULL flags show as the sign-in reads them (enabled, day allowed), so a save keeps their meaning.
    m_enabled->setChecked(u.enabled.value_or(true));
    m_entitlement->setCurrentIndex(u.entitlement == InitialUser ? 0 : -1);
    for (int i = 0; i < 7; ++i)
        m_days[i]->setChecked(u.days[i].value_or(true));
    // The stored period and hours; the presets only where nothing is stored.
    if (u.startdate.isValid())
        m_start->set(u.startdate);
    if (u.enddate.isValid())
        m_end->set(u.enddate);
    if (u.starttime.isValid())
        m_startTime->setTime(u.starttime);
    if (u.endtime.isValid())
        m_endTime->setTime(u.endtime);
    // What the boxes show now, stored values or presets, is what keepUnchanged later compares
    // against to tell an untouched box.
    m_shownStart = m_start->date();
    m_shownEnd = m_end->date();
    m_shownStartTime = m_startTime->time();
    m_shownEndTime = m_endTime->time();
    // This can change the boxes just noted and notes them again.
    showUnread(UserStore::unreadableRules(u));
    const QLocale &l = ui::displayLocale();
    m_info[0]->setText(u.createdby);
    // Dates appear as day, full month and year in the display locale, for example 05 March 2024.
    m_info[1]->setText(u.datecreated.isValid() ? l.toString(u.datecreated.date(), QStringLiteral("dd MMMM yyyy")) : QString());
    m_info[2]->setText(shortTime(u.timecreated));
    m_info[3]->setText(u.modifiedby);
    m_info[4]->setText(u.datemodified.isValid() ? l.toString(u.datemodified.date(), QStringLiteral("dd MMMM yyyy"))
                                                : QString());
    m_info[5]->setText(shortTime(u.timemodified));
    m_info[6]->setText(stamp(u.lastlogin));
    m_info[7]->setText(stamp(u.lastfailed));
}

// Each rule is matched by its caption. A date rule clears that date's three boxes, and an hour
// rule puts its box in the unread state and notes its shown hour as invalid. One warning then
// lists each unreadable value with what is stored.
void UserWindow::showUnread(const QList<UserStore::UnreadRule> &rules)
{
    if (rules.isEmpty())
        return;
    QStringList lines;
    for (const UserStore::UnreadRule &r : rules) {
        lines << QStringLiteral("%1: '%2'").arg(r.caption, r.stored);
        if (r.caption == QLatin1String("Dari Tanggal"))
            m_unreadStart = true;
        if (r.caption == QLatin1String("Sampai Tanggal"))
            m_unreadEnd = true;
        HourBox *hour = r.caption == QLatin1String("Dari Jam")     ? m_startTime
                        : r.caption == QLatin1String("Sampai Jam") ? m_endTime
                                                                   : nullptr;
        if (hour) {
            // Shown until the user sets an hour.
            hour->showUnread();
            (hour == m_startTime ? m_shownStartTime : m_shownEndTime) = QTime();
        }
    }
    for (auto [unread, boxes] : {std::pair{m_unreadStart, m_start.get()}, std::pair{m_unreadEnd, m_end.get()}}) {
        if (!unread)
            continue;
        for (QComboBox *c : {boxes->day, boxes->month, boxes->year}) {
            // Emptying all three boxes is what keepsUnread later takes as untouched.
            c->setCurrentIndex(-1);
            c->setEditText(QString());
        }
        boxes->day->lineEdit()->setPlaceholderText(NotRead);
    }
    // Read again after the clearing, so that the noted dates match the emptied boxes.
    m_shownStart = m_start->date();
    m_shownEnd = m_end->date();
    ui::warning(this,
                QStringLiteral("Waktu akses user '%1' tersimpan dalam bentuk yang tidak dapat dibaca program:\n%2\n"
                               "Isian itu ditampilkan \"%3\" dan tetap seperti tersimpan kecuali Anda mengisinya.")
                    .arg(m_loaded->userid, lines.join(QLatin1Char('\n')), NotRead),
                caption());
}

// An unread date is kept only while all three boxes are still empty; any part typed means the user
// is filling it in and the date must then be valid.
bool UserWindow::keepsUnread(bool unread, const DateBoxes &boxes) const
{
    return unread && boxes.day->currentText().isEmpty() && boxes.month->currentText().isEmpty() &&
           boxes.year->currentText().isEmpty();
}

// Checks the boxes in order and stops at the first refusal, having told the user and, for most
// refusals, focused the box at fault. Returns true with user filled and password set only when a
// new password was typed and confirmed.
bool UserWindow::collect(UserRecord *user, std::optional<QString> *password)
{
    const bool add = m_kind == Kind::AddUser;
    // Returns true, after focusing the field, only when modMarvesta::CekKosong returns true for
    // the text; every caller treats that as a refusal.
    const auto empty = [this](const QString &text, const char *message, QWidget *field) {
        if (!modMarvesta::CekKosong(text, QString::fromLatin1(message), this))
            return false;
        field->setFocus();
        return true;
    };
    if (empty(m_userId->text(), "User ID tidak boleh dikosongkan", m_userId))
        return false;
    const QString id = UserStore::typedId(m_userId->text());
    // The id rules and the look-alike search run only for a new user or a changed id, and the
    // search leaves out the user's own loaded id.
    if (!m_loaded || id != m_loaded->userid) {
        const QString refusal = UserStore::idRefusal(id);
        if (!refusal.isEmpty()) {
            ui::critical(this, refusal, caption());
            m_userId->setFocus();
            return false;
        }
        const QString existing = UserStore::lookAlikeOf(Database::get(), id, m_loaded ? m_loaded->userid : QString());
        if (!existing.isEmpty()) {
            ui::critical(this, UserStore::lookAlikeMessage(id, existing), caption());
            m_userId->setFocus();
            return false;
        }
    }
    // Maintenance keeps the stored password when the box is left empty.
    if (add && empty(m_password->text(), "Password tidak boleh dikosongkan", m_password))
        return false;
    if (empty(m_userName->text(), "Nama user tidak boleh dikosongkan", m_userName))
        return false;
    if (empty(m_description->toPlainText(), "Deskripsi user tidak boleh dikosongkan", m_description))
        return false;
    if (empty(m_entitlement->currentText(), "Grup user tidak boleh dikosongkan", m_entitlement))
        return false;
    const QDate start = m_start->date(), end = m_end->date();
    const bool keepStart = keepsUnread(m_unreadStart, *m_start), keepEnd = keepsUnread(m_unreadEnd, *m_end);
    if ((!start.isValid() && !keepStart) || (!end.isValid() && !keepEnd)) {
        ui::critical(this, QStringLiteral("Tanggal tidak valid"), QStringLiteral("Waktu Akses"));
        (start.isValid() || keepStart ? m_end->day : m_start->day)->setFocus();
        return false;
    }
    // Order is checked only when both dates are read; an equal start and end passes.
    if (!keepStart && !keepEnd && end < start) {
        ui::critical(this, QStringLiteral("Sampai Tanggal tidak boleh sebelum Dari Tanggal"),
                     QStringLiteral("Waktu Akses"));
        m_end->day->setFocus();
        return false;
    }
    // Minutes only: the pickers show no seconds.
    const bool keepFrom = m_startTime->unread(), keepTo = m_endTime->unread();
    // A kept hour becomes an invalid time, which keepUnchanged matches to the invalid hour noted
    // when it was shown, so the stored value goes back.
    const QTime from = keepFrom ? QTime() : minutes(m_startTime->time());
    const QTime to = keepTo ? QTime() : minutes(m_endTime->time());
    // From 17:00 to 08:00 is refused; equal hours pass.
    if (!keepFrom && !keepTo && to < from) {
        ui::critical(this, QStringLiteral("Sampai Jam tidak boleh sebelum Dari Jam"), QStringLiteral("Waktu Akses"));
        m_endTime->setFocus();
        return false;
    }
    const QString typed = m_password->text();
    if (!typed.isEmpty()) {
        const QString blanks = SecurityPolicy::blankEdgeMessage(typed);
        if (!blanks.isEmpty()) {
            ui::critical(this, blanks, QString::fromLatin1(SecurityPolicy::BlankTitle));
            m_password->setFocus();
            return false;
        }
        // Read again for each save, so the length rule applied is the current one.
        const SecurityPolicy policy = PolicyStore::load(Database::get());
        const QString tooLong = policy.lengthMessage(typed);
        if (!tooLong.isEmpty()) {
            ui::critical(this, tooLong, QString::fromLatin1(SecurityPolicy::LengthTitle));
            m_password->setFocus();
            return false;
        }
        const std::optional<QString> confirmed = ConfirmPassword::ask(this);
        // A cancelled confirmation stops the save with no message.
        if (!confirmed)
            return false;
        // Both texts are compared in composed form, so the same characters entered in another
        // Unicode form still match.
        if (PasswordText::composed(*confirmed) != PasswordText::composed(typed)) {
            ui::critical(this, QStringLiteral("Konfirmasi password tidak sesuai dengan password semula"),
                         QStringLiteral("Password Salah"));
            return false;
        }
        *password = typed;
    }
    user->userid = id;
    user->entitlement = m_entitlement->currentText();
    user->startdate = start;
    user->enddate = end;
    user->starttime = from;
    user->endtime = to;
    // A new user, or a chosen one that was not found, takes every box as shown.
    if (add || !m_loaded) {
        user->username = m_userName->text().trimmed();
        // The new-user window keeps the description as typed; maintenance trims a changed one.
        user->description = m_description->toPlainText();
        user->enabled = m_enabled->isChecked();
        user->initial = m_initial->isChecked();
        for (int i = 0; i < 7; ++i)
            user->days[i] = m_days[i]->isChecked();
        return true;
    }
    keepUnchanged(user);
    return true;
}

// Each flag goes back as stored when the box shows what the stored value means: a NULL enabled
// flag shown checked stays NULL, and the same flag unchecked is saved as false. Dates equal to the
// shown ones go back as stored, which may be NULL. Hours compare by minutes: stored 08:30:15,
// shown and collected as 08:30, goes back as 08:30:15.
void UserWindow::keepUnchanged(UserRecord *user) const
{
    // What the boxes still show as loaded goes back as stored: a NULL shown as its meaning (a
    // flag's default, a preset period or hour) stays NULL, and a stored hour keeps its seconds.
    const UserRecord &u = *m_loaded;
    user->username = ui::textToSave(m_userName);
    user->description = ui::textToSave(m_description);
    const auto flag = [](const std::optional<bool> &stored, bool shownForNull, bool shown) {
        return shown == stored.value_or(shownForNull) ? stored : std::optional<bool>(shown);
    };
    user->enabled = flag(u.enabled, true, m_enabled->isChecked());
    user->initial = flag(u.initial, false, m_initial->isChecked());
    for (int i = 0; i < 7; ++i)
        user->days[i] = flag(u.days[i], true, m_days[i]->isChecked());
    if (user->startdate == m_shownStart)
        user->startdate = u.startdate;
    if (user->enddate == m_shownEnd)
        user->enddate = u.enddate;
    if (user->starttime == minutes(m_shownStartTime))
        user->starttime = u.starttime;
    if (user->endtime == minutes(m_shownEndTime))
        user->endtime = u.endtime;
}

void UserWindow::cmdAdd_Click()
{
    auto &g = modMarvesta::state();
    const QString title = caption();
    try {
        UserRecord user;
        std::optional<QString> password;
        // In add mode collect returns true only after a typed, confirmed password, so password
        // then holds a value.
        if (!collect(&user, &password))
            return;
        Database &db = Database::get();
        // The policy read here gives the expiry passed to the store.
        const SecurityPolicy policy = PolicyStore::load(db);
        const QDateTime now = Dates::now();
        UserStore::Saved saved;
        if (m_kind == Kind::AddUser)
            saved = UserStore::insert(db, user, *password, now, policy.expired, g.gUserID);
        else
            saved = m_loaded ? UserStore::update(db, *m_loaded, user, password, now, policy.expired, g.gUserID)
                             : UserStore::Saved::NotFound;
        if (saved == UserStore::Saved::Duplicate) {
            const QStringList holders = UserStore::holdersOf(db, user.userid, m_loaded ? m_loaded->userid : QString());
            ui::critical(this, UserStore::duplicateMessage(user.userid, holders), title);
            m_userId->setFocus();
            return;
        }
        if (saved == UserStore::Saved::LookAlike) {
            // Another desktop stored the look-alike since the check above.
            const QString existing = UserStore::lookAlikeOf(db, user.userid, m_loaded ? m_loaded->userid : QString());
            ui::critical(this, UserStore::lookAlikeMessage(user.userid, existing), title);
            m_userId->setFocus();
            return;
        }
        if (saved == UserStore::Saved::BadId) {
            ui::critical(this, UserStore::idRefusal(user.userid), title);
            m_userId->setFocus();
            return;
        }
        if (saved == UserStore::Saved::Conflict) {
            // Nothing written; what was typed stays for the user to keep or leave.
            ui::critical(this, Sql::RowEdit::conflictText(QStringLiteral("User '%1'").arg(m_loaded->userid)), title);
            return;
        }
        if (saved == UserStore::Saved::NotFound) {
            ui::critical(this,
                         QStringLiteral("User '%1' tidak ditemukan di database")
                             .arg(m_loaded ? m_loaded->userid : g.gUserTerpilih),
                         title);
            return;
        }
        // After an add the form is emptied and stays open for the next user.
        if (m_kind == Kind::AddUser) {
            ui::information(this, QStringLiteral("User berhasil ditambahkan"), QStringLiteral("Membuat User"));
            ClearForm();
            m_userId->setFocus();
            return;
        }
        // The signed-in user who renames himself keeps his session under the new id.
        if (m_loaded && UserStore::sameId(m_loaded->userid, g.gUserID))
            g.gUserID = user.userid;
        // A successful maintenance save locks the form, so no second save is made from the same
        // load.
        setReadOnly();
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("%1 gagal").arg(title), e, title);
    }
}

void UserWindow::setReadOnly()
{
    // Every box that can change the user, and Authorize, is disabled; only Help and Exit stay
    // live.
    for (QWidget *w : std::initializer_list<QWidget *>{m_userId, m_userName, m_description, m_password, m_entitlement,
                                                       m_initial, m_enabled, m_startTime, m_endTime, m_add})
        w->setEnabled(false);
    for (QCheckBox *d : m_days)
        d->setEnabled(false);
    for (QLineEdit *e : m_info)
        e->setEnabled(false);
    m_start->setEnabled(false);
    m_end->setEnabled(false);
    if (m_del)
        m_del->setEnabled(false);
    m_exit->setFocus();
}

void UserWindow::cmdDel_Click()
{
    const QString title = QStringLiteral("Menghapus User");
    const auto &g = modMarvesta::state();
    const QString id = m_loaded ? m_loaded->userid : g.gUserTerpilih;
    // With no user signed in, this check is skipped.
    if (!g.gUserID.isEmpty() && UserStore::sameId(id, g.gUserID)) {
        ui::critical(this, QStringLiteral("User yang sedang login tidak dapat dihapus"), title);
        return;
    }
    try {
        // With nothing loaded, no delete is tried and the user is told it was not found.
        if (!m_loaded || !UserStore::remove(Database::get(), id)) {
            ui::critical(this, QStringLiteral("User '%1' tidak ditemukan di database").arg(id), title);
            return;
        }
    } catch (const DbError &e) {
        ui::databaseFailure(this, QStringLiteral("%1 gagal").arg(title), e, title);
        return;
    }
    ui::information(this, QStringLiteral("User sudah dihapus dari database"), title);
    // Accepting closes the window, which returns to the console because the user list closed
    // before it opened.
    accept();
}
