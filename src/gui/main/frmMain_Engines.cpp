// The engine commands of the main window: editor, health check, and the
// engine definitions' way into menus, lists and result windows.
#include "core/engines/NetProbeLoader.h"
#include "gui/main/frmMain.h"
#include "core/mdlMain.h"
#include "gui/common/BrowserWindow.h"
#include "gui/enginelist/frmCheck.h"
#include "gui/enginelist/frmEngineEdit.h"
#include "gui/enginelist/frmSearch.h"
#include "ui_frmMain.h"

#include <QListWidget>

using namespace Qt::Literals::StringLiterals;
using mdlMain::Guarded;

namespace {
const QString moduleName = u"frmMain"_s;
}

void frmMain::applyEngineDefinitions()
{
    for (int i = 0; i < JapanEngineCount; ++i)
        mnuSearchEngineJ.at(i)->setText(engines.slot(EngineGroup::Japan, i).menuCaption);
    for (int i = 0; i < WorldEngineCount; ++i)
        mnuSearchEngineW.at(i)->setText(engines.slot(EngineGroup::World, i).menuCaption);
    searchWindow()->applyEngineDefinitions(engines);
    for (int i = 0; i < JapanEngineCount; ++i)
        captionResultWindow(EngineGroup::Japan, i);
    for (int i = 0; i < WorldEngineCount; ++i)
        captionResultWindow(EngineGroup::World, i);
}

void frmMain::mnuSearchEdit_Click()
{
    // Opens on the Japanese list's current row; the list's own menu opens on any row.
    ShowEngineEditor(EngineGroup::Japan, std::max(0, searchWindow()->lstSearchJ->currentRow()));
}

void frmMain::ShowEngineEditor(EngineGroup group, int index)
{
    Guarded(moduleName, u"mnuSearchEdit_Click"_s, [this, group, index] {
        // Over the report when it is the active window, so that it stays in front of it.
        QWidget *owner = m_checkReport && m_checkReport->isActiveWindow() ? static_cast<QWidget *>(m_checkReport)
                                                                          : this;
        withoutTopmost([this, owner, group, index] {
            frmEngineEdit dialog(owner, this);
            dialog.Form_Load(group, index);
            dialog.exec();
        });
    });
}

void frmMain::mnuSearchCheck_Click()
{
    QList<EngineCheck::Target> targets;
    for (int i = 0; i < JapanEngineCount; ++i)
        targets.append({EngineGroup::Japan, i});
    for (int i = 0; i < WorldEngineCount; ++i)
        targets.append({EngineGroup::World, i});
    CheckEngines(targets);
}

void frmMain::CheckEngines(const QList<EngineCheck::Target> &targets)
{
    Guarded(moduleName, u"mnuSearchCheck_Click"_s, [this, &targets] {
        if (!m_engineCheck) {
            m_engineCheck = new EngineCheck(createNetProbe(nullptr), this);
            connect(m_engineCheck, &EngineCheck::finished, this, &frmMain::checkFinished);
        }
        if (!m_checkReport)
            m_checkReport = new frmCheck(this, m_engineCheck);
        if (!m_engineCheck->running()) {
            m_checkReport->Form_Load(targets);
            m_engineCheck->start(engines, targets, healthCheckTimeoutMs);
        }
        m_checkReport->show();
        m_checkReport->raise();
        m_checkReport->activateWindow();
        ui->mnuSearchCheck->setEnabled(!m_engineCheck->running());
    });
}

void frmMain::checkFinished()
{
    ui->mnuSearchCheck->setEnabled(true);
    Guarded(moduleName, u"mnuSearchCheck_Click"_s, [this] {
        // What was checked is kept, also when the check was cancelled.
        if (!m_engineCheck->results().isEmpty())
            engines.writeHealth(m_engineCheck->results());
        if (!m_unloaded)
            applyEngineDefinitions();
    });
}
