#pragma once

#include <QDialog>
#include <QHash>

class DbError;
class QGroupBox;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The pattern the chart, the account groups and the yearly balances share: a
// list, entry fields that show its current row, and three modes (browse, add,
// edit). Every save and every confirmed delete reads the list again and returns
// to browse mode with the first row current; Batal reads it again on the row it
// was on. A read that fails leaves the window as it was, Batal to read again.
class RecordEditor : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Browse, Add, Edit };

    Mode mode() const { return m_mode; }
    bool adding() const { return m_adding; }
    QTableView *grid() const { return m_grid; }
    int rowCount() const;
    int currentRow() const; // -1 for an empty list
    void setCurrentRow(int row);

    void cmdTambah_Click();
    void cmdEdit_Click();
    void cmdSimpan_Click();
    void cmdHapus_Click();
    void cmdBatal_Click();
    void cmdCetak_Click();
    void cmdKeluar_Click();

protected:
    enum class Saved {
        Done,    // written: read the list again
        Refused, // refused as a duplicate after its message: read the list again
        Failed,  // reported; the mode and the typed entry stay
    };

    RecordEditor(QWidget *parent, const QString &name, const QString &title);

    // The entry frame above, the list in its own frame, then one row of the
    // eight buttons in the given order (objectNames). Call once the fields exist.
    QPushButton *button(const QString &name) const { return m_buttons.value(name); }
    void assemble(QGroupBox *detail, QGroupBox *listFrame, const QStringList &buttonOrder,
                  const QString &defaultButton, const QString &buttonFrameName = QString());
    QStandardItemModel *model() const { return m_model; }
    void setHeaders(const QStringList &headers, int stretchColumn = 1);
    void appendRow(const QStringList &cells, const QList<int> &rightAligned = {});

    // Reads the list again, browse mode. The current row is the one whose first column (the
    // row's key) holds `key` when it is still listed, else the neighbour it had (the next row
    // still listed, else the one before), else the first. Throws DbError, with the list, the
    // fields and the mode as they were.
    void reload(const QString &key = QString());
    void reportFailure(const QString &operation, const DbError &e);
    // "&Edit" on an empty list: the chart shows a critical box titled "Edit
    // Transaksi", the other editors a plain box.
    void setEditEmptyTitle(const QString &title) { m_editEmptyTitle = title; }

    // Reads every row, then appends each; a read that throws leaves what the window holds as it was.
    virtual void loadRows() = 0;
    virtual void showRow(int row) = 0;
    virtual void clearFields() = 0;
    virtual void enableFields(Mode mode) = 0;
    virtual QWidget *firstField(Mode mode) const = 0;
    virtual bool fieldsComplete() = 0;
    virtual Saved save(bool adding) = 0;
    virtual QString deleteQuestion() const = 0;
    virtual bool removeCurrent() = 0; // false when there was nothing to remove
    virtual void print() = 0;
    virtual void modeChanged(Mode) {}

    void keyPressEvent(QKeyEvent *event) override;

private:
    struct ReadRow
    {
        QStringList cells;
        QList<int> rightAligned;
    };

    void setMode(Mode mode);
    void rereadFailed(const DbError &e);

    QTableView *m_grid = nullptr;
    QStandardItemModel *m_model;
    QHash<QString, QPushButton *> m_buttons;
    Mode m_mode = Mode::Browse;
    bool m_adding = false;
    QString m_editEmptyTitle;
    QList<ReadRow> m_read; // the rows loadRows() gave, until the list shows them
};
