#pragma once

class CButtonGroupWidget;

// What the module puts into the host's process for its bars: one accessibility factory and
// one key filter. Both answer only for this module's bars, come with the first bar, and go
// when the module is unloaded.
//
// One lives over each bar's build. Until it ends, a button or label without a parent is
// the bar's: Qt asks for its accessible interface as soon as a caption or image is set,
// before the layout makes it the bar's child, and keeps the first answer for good. When it
// ends, the bar's buttons take the bar's keys, and the bar is one Tab stop.
class BarHooks
{
public:
    explicit BarHooks(CButtonGroupWidget *bar);
    ~BarHooks();
    BarHooks(const BarHooks &) = delete;
    BarHooks &operator=(const BarHooks &) = delete;

private:
    CButtonGroupWidget *m_bar;
    const CButtonGroupWidget *m_outer;
    // Not on the GUI thread: nothing of the module's own is put into the process for it.
    bool m_hooked;
};
