#pragma once

#include "accounts/AccountGroups.h"
#include "accounts/ui/RecordEditor.h"

#include <QList>

class QAbstractButton;
class QComboBox;
class QLineEdit;

// "Daftar Kelompok Nomor Akun": the account groups, each a named range of accounts.
class KelompokNomorAkun : public RecordEditor
{
    Q_OBJECT
public:
    explicit KelompokNomorAkun(QWidget *parent = nullptr); // throws DbError when the list cannot be read

    void cmdAkunDari_Click();
    void cmdAkunSampai_Click();

protected:
    void loadRows() override;
    void showRow(int row) override;
    void clearFields() override;
    void enableFields(Mode mode) override;
    QWidget *firstField(Mode mode) const override;
    bool fieldsComplete() override;
    Saved save(bool adding) override;
    QString deleteQuestion() const override;
    bool removeCurrent() override;
    void print() override;
    void modeChanged(Mode mode) override;

private:
    QAbstractButton *pickerButton(QWidget *parent, const QString &name);

    QLineEdit *m_kode, *m_keterangan, *m_dari, *m_sampai;
    QAbstractButton *m_cmdDari, *m_cmdSampai;
    QComboBox *m_standar, *m_jenis;
    QList<AccountGroup> m_rows;
};
