/*
 * Declares the setup dialog. Its click handlers and currentValues are public, so code outside the
 * class can act as the buttons do and read the values. eventFilter routes clicks on the website
 * label to lblWebsite_Click.
 */
#pragma once

#include "shell/SystemSettings.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Setup Sistem": company data, journal-number codes and the accounting period.
class SetupSistem : public QDialog
{
    Q_OBJECT
public:
    explicit SetupSistem(QWidget *parent = nullptr);

    SetupValues currentValues() const;
    QLabel *websiteLabel() const { return m_website; }

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdChange_Click();
    void lblWebsite_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TampilData(const SetupValues &v);
    QLineEdit *lineEdit(const char *name, int maxLength);
    QComboBox *periodBox(const char *name);

    QLineEdit *m_namaPers, *m_gedung, *m_kodePos, *m_telepon, *m_fax;
    QPlainTextEdit *m_alamat;
    QLabel *m_website;
    QLineEdit *m_kasMasuk, *m_kasKeluar, *m_bankMasuk, *m_bankKeluar, *m_jurnalMemorial, *m_penyesuaian, *m_balik;
    QComboBox *m_tanggalAwal, *m_bulanAwal, *m_tahunAwal, *m_tanggalAkhir, *m_bulanAkhir, *m_tahunAkhir;
    QPushButton *m_ok, *m_cancel, *m_help, *m_change;
    // The stored values, read once in the constructor and passed to SetupStore::save as the base
    // of the change. Nothing in the class reloads them after that.
    SetupValues m_loaded; // what the window shows until saved
};
