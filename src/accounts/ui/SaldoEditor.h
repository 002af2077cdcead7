#pragma once

#include "accounts/BalanceEditors.h"
#include "accounts/ui/EntryFields.h"
#include "accounts/ui/RecordEditor.h"

#include <QList>

class QLineEdit;

// One yearly balance editor (SaldoAkhir2000, SaldoAwal2001 .. SaldoAwal2005,
// SaldoAkhir2001 .. SaldoAkhir2004): the member's descriptor decides the table,
// the captions and what the generation writes.
class SaldoEditor : public RecordEditor
{
    Q_OBJECT
public:
    // Throws DbError when the list cannot be read.
    SaldoEditor(const BalanceEditor &member, QWidget *parent = nullptr);

    const BalanceEditor &member() const { return m_member; }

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
    // The typed amount, exactly; an empty field is 0. Refuses text that is not a number. While
    // editing (`loaded` given), a box that shows the stored amount unchanged gives it as loaded.
    bool readAmount(QLineEdit *field, const QString &caption, const std::optional<Money> *loaded, bool inexact,
                    std::optional<Money> *out);
    // The row being edited as it was loaded; nothing while adding.
    const BalanceRow *editedRow() const;
    void duplicateMessage(const QString &nomor);

    BalanceEditor m_member;
    EntryFields::AccountFields m_akun;
    QLineEdit *m_debet, *m_kredit;
    QList<BalanceRow> m_rows;
    TypedAmounts m_typed;
};
