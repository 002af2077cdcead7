#pragma once

#include "accounts/ChartOfAccounts.h"
#include "accounts/ui/EntryFields.h"
#include "accounts/ui/RecordEditor.h"

#include <QList>

// "Daftar Nomor Akun Buku Besar": the chart of accounts. Adds and changes are
// repeated in the active year's two year tables, read live from the settings when the list is
// read; a change goes to the tables read with the list.
class FrmNomorAkun : public RecordEditor
{
    Q_OBJECT
public:
    explicit FrmNomorAkun(QWidget *parent = nullptr); // throws DbError when the list cannot be read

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

private:
    // The duplicate message with the stored name; true when the chart has the number.
    bool CekNomorAkun(const QString &nomor);

    EntryFields::AccountFields m_akun;
    ChartOfAccounts::LoadedChart m_chart;
};
