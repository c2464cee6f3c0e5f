#pragma once

#include <QString>

#include <functional>

class DesignPanel;
class QWidget;

// What a window asks when it opens on a file whose earlier preview ended with a design that
// was not saved: for each such design, newest first, what it changes (and what changed in the
// file since it began), then Restore or Discard it. The first one restored becomes the
// document's design; those after it wait for the next start.
namespace RecoveryQuestion {

// Asks over window. designOn turns Design mode on, before a restored design is taken.
// Returns what the window's status says of the design restored; empty when none was.
QString ask(DesignPanel &panel, QWidget *window, const std::function<void()> &designOn);

} // namespace RecoveryQuestion
