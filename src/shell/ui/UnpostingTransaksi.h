#pragma once

#include "shell/UnpostedJournals.h"

#include <QDate>
#include <QDialog>
#include <QTimer>

class QLabel;
class QListWidget;
class QPushButton;

// "Daftar Transaksi": the journals that must be posted before the one asked for.
class UnpostingTransaksi : public QDialog
{
    Q_OBJECT
public:
    explicit UnpostingTransaksi(QWidget *parent = nullptr);

    void tampilkan(const UnpostedJournals::Daftar &daftar, const QDate &tanggal);

private:
    QLabel *m_tanggal, *m_total, *m_image;
    QListWidget *m_list;
    QPushButton *m_ok, *m_help;
    QTimer m_timer;
};

namespace modMarvesta {

// Called by a journal window's Posting button before it posts a journal dated
// `tanggal`. When any journal of the six kinds dated strictly before that day is
// still unposted, lists them in the warning window, shows it modally and returns
// true once the user has closed it: the caller must then post nothing. Returns
// false, showing nothing, when there is none. When the journals cannot be read
// it reports the failure in a critical box and returns true, so nothing is posted.
bool CekTransaksiBelumPosting(const QDate &tanggal, QWidget *parent = nullptr);

} // namespace modMarvesta
