#pragma once

#include <QWidget>

class PreviewHost;
class QPlainTextEdit;
class QSpinBox;
class QVBoxLayout;

// The preview on a display: the bar, the host's controls and the log of what it heard.
class PreviewWindow : public QWidget
{
    Q_OBJECT

public:
    PreviewWindow(PreviewHost &host, bool editMode);

    // Prints the summary with screen positions once the window is on screen.
    void announceWhenShown();

private:
    void recreateBar(bool editMode);

    PreviewHost &m_host;
    QVBoxLayout *m_barSlot;
    QSpinBox *m_index;
    QPlainTextEdit *m_log;
};
