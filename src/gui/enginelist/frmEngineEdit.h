#pragma once

#include "core/engines/EngineDefinitions.h"

#include <QDialog>

class NetProbe;
class QLineEdit;
namespace Ui {
class frmEngineEdit;
}

// The engine editor: a slot's captions, home page and query templates as
// engines.ini overrides them (an empty field keeps the built-in value, shown
// greyed), a preview of the URLs a sample keyword gives, reset to built-in,
// and import of an OpenSearch description from a file or an address.
// Changes go to engines.ini on 更新 or OK.
class frmEngineEdit : public QDialog
{
    Q_OBJECT

public:
    // Edits `engines`, whose file it writes on 更新 and OK.
    frmEngineEdit(EngineDefinitions &engines, QWidget *owner);
    ~frmEngineEdit() override;

    // Shows the slot; run before showing.
    void Form_Load(EngineGroup group, int index);

signals:
    // engines.ini was written: the windows that show the engines follow.
    void definitionsChanged();

private slots:
    void cboSlot_Click();
    void field_Change();
    void cmdReset_Click();
    void cmdBrowse_Click();
    void cmdImport_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdApply_Click();

private:
    struct Pending
    {
        EngineEntries entries;
        bool changed = false;
    };

    static EngineGroup groupAt(int position);
    static int indexAt(int position);
    QList<QLineEdit *> fields() const; // in the order of SlotKeys(), Charset excepted
    EngineEntries fieldEntries() const;
    void showSlot(int position);
    void storeSlot();
    void showPreview();
    // "日本 0: goo", with a note when the slot's entries override something.
    QString slotText(int position) const;
    void fillSlotList();
    void importDescription(const QByteArray &xml);
    bool apply();

    Ui::frmEngineEdit *ui;
    EngineDefinitions &m_engines;
    NetProbe *m_net = nullptr;
    std::array<Pending, JapanEngineCount + WorldEngineCount> m_pending;
    int m_position = -1;
    bool m_loading = false;
};
