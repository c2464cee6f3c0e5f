#pragma once

#include <QCoreApplication>
#include <memory>

class ConfigRulesPrivate;
class Findings;
class QDir;
class ValueSource;

// What the module silently defaults, drops or does not find in a configuration's values, each
// said as a finding where it stands, and how many entries and buttons it makes of them.
class ConfigRules
{
    Q_DECLARE_TR_FUNCTIONS(ConfigRules)

public:
    ConfigRules(ValueSource &values, Findings &findings, const QDir &imageDir);
    ~ConfigRules();
    ConfigRules(const ConfigRules &) = delete;
    ConfigRules &operator=(const ConfigRules &) = delete;

    // Applies every rule to the values; false when the source refused a value, which leaves
    // the check to a whole parse (what was found so far is then of no use).
    [[nodiscard]] bool apply();

    // Entries as the module's table counts them, and those it makes buttons of.
    int entries() const;
    int shown() const;
    // Whether a key is written with a raw NUL byte, or with escapes Qt orders inconsistently,
    // so that which copy of it counts, and so where the members stand, cannot be told.
    bool cutKeys() const;

private:
    std::unique_ptr<ConfigRulesPrivate> d;
};
