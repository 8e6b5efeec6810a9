#pragma once

#include <QObject>

class QTimer;
class SettingsRecord;

// Prepares the browser (OpenGL context, library, profile) once the person
// starts typing a keyword, so that the first search does not pay for it, and
// memory at rest before anyone types stays small. One short step at a time,
// each just after a key (once the key bar has shown it), so that keys typed at
// a person's pace never wait on it; the rest follows while nobody types.
class BrowserWarmUp : public QObject
{
    Q_OBJECT

public:
    BrowserWarmUp(SettingsRecord &settings, QObject *parent);

    // Delay from a key to the step it lets run, and between steps when nobody types (ms).
    static constexpr int AfterKeyMs = 5;
    static constexpr int IdleMs = 150;

public slots:
    // A key, a composition or the keyword list: time to prepare.
    void personTyped();

private:
    void step();

    SettingsRecord &m_settings;
    QTimer *m_timer;
    bool m_done = false;
};
