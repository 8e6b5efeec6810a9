#pragma once

#include <QComboBox>
#include <QCompleter>

// An editable combo box offers its matching entries in a popup to pick from,
// never completing the typed text inline or changing its case.
inline void OfferHistoryInPopup(QComboBox *box)
{
    QCompleter *completer = box->completer();
    if (!completer)
        return;
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCaseSensitivity(Qt::CaseSensitive);
}
