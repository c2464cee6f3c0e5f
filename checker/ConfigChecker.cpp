#include "ConfigChecker.h"

#include "ConfigRules.h"
#include "Findings.h"
#include "IndexedText.h"
#include "NativePath.h"
#include "ParseHint.h"
#include "PieceValueSource.h"
#include "RegularFile.h"
#include "WholeValueSource.h"

#include <QJsonDocument>

namespace {

// Qt's own words for why a text does not parse, which a finding quotes, in the kit's catalog:
// Qt's catalogs are seldom installed beside a tool.
[[maybe_unused]] const char *const parseErrors[] = {
    QT_TRANSLATE_NOOP("QJsonParseError", "no error occurred"),
    QT_TRANSLATE_NOOP("QJsonParseError", "unterminated object"),
    QT_TRANSLATE_NOOP("QJsonParseError", "missing name separator"),
    QT_TRANSLATE_NOOP("QJsonParseError", "unterminated array"),
    QT_TRANSLATE_NOOP("QJsonParseError", "missing value separator"),
    QT_TRANSLATE_NOOP("QJsonParseError", "illegal value"),
    QT_TRANSLATE_NOOP("QJsonParseError", "invalid termination by number"),
    QT_TRANSLATE_NOOP("QJsonParseError", "illegal number"),
    QT_TRANSLATE_NOOP("QJsonParseError", "invalid escape sequence"),
    QT_TRANSLATE_NOOP("QJsonParseError", "invalid UTF8 string"),
    QT_TRANSLATE_NOOP("QJsonParseError", "unterminated string"),
    QT_TRANSLATE_NOOP("QJsonParseError", "object is missing after a comma"),
    QT_TRANSLATE_NOOP("QJsonParseError", "too deeply nested document"),
    QT_TRANSLATE_NOOP("QJsonParseError", "too large document"),
    QT_TRANSLATE_NOOP("QJsonParseError", "garbage at the end of the document"),
};

} // namespace

class ConfigCheckerPrivate
{
public:
    ConfigCheckerPrivate(const QString &file, const QDir &images)
        : filePath(file)
        , imageDir(images)
    {
    }

    // Forgets the last check.
    void start();
    ConfigChecker::Result checkText(const QByteArray &text, const QVector<JsonMembers::Member> &top, const QVector<int> &kept);
    // Checks text with source's values; false when the source refused one (see ConfigRules::apply).
    [[nodiscard]] bool checkWith(std::unique_ptr<ValueSource> source, const QByteArray &text);
    ConfigChecker::Result doesNotParse(const QByteArray &text, const QJsonParseError &error);
    void reportTheModulesBound(const QByteArray &text);
    ConfigChecker::Result finish();

    const QString filePath;
    const QDir imageDir;
    // The values of the text checked; null when none was read or it does not parse.
    std::unique_ptr<ValueSource> values;
    // A text that does not parse, where its error stands.
    std::unique_ptr<JsonMembers> unparsed;
    // What the module makes of a file it cannot read, or of a text that does not parse.
    BarModel unparsedModel;
    Findings findings;
    ConfigChecker::Result result = ConfigChecker::Clean;
    // The module reads none of the text, which is checked all the same.
    bool beyondTheModulesBound = false;
    bool cutKeys = false;
    bool searchFinding = false;
    int entries = 0;
    int shown = 0;
};

void ConfigCheckerPrivate::start()
{
    values.reset();
    unparsed.reset();
    unparsedModel = BarModel::fromText(QByteArray());
    findings = Findings();
    beyondTheModulesBound = false;
    cutKeys = false;
    searchFinding = false;
    entries = 0;
    shown = 0;
}

ConfigChecker::Result ConfigCheckerPrivate::checkText(const QByteArray &text, const QVector<JsonMembers::Member> &top,
                                                      const QVector<int> &kept)
{
    start();
    // Each value parsed on its own where the text's form allows; anything else, or a value Qt
    // does not take, has the whole text parsed instead, which then also says where and why it
    // is not JSON.
    std::unique_ptr<PieceValueSource> pieces = PieceValueSource::open(text, top, kept);
    if (pieces && checkWith(std::move(pieces), text))
        return finish();
    start();
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return doesNotParse(text, error);
    (void)checkWith(std::make_unique<WholeValueSource>(text, parsed, QVector<JsonMembers::Member>()), text);
    return finish();
}

bool ConfigCheckerPrivate::checkWith(std::unique_ptr<ValueSource> source, const QByteArray &text)
{
    values = std::move(source);
    findings = Findings(&values->text());
    reportTheModulesBound(text);
    ConfigRules rules(*values, findings, imageDir);
    if (!rules.apply())
        return false;
    entries = rules.entries();
    shown = rules.shown();
    cutKeys = rules.cutKeys();
    return true;
}

ConfigChecker::Result ConfigCheckerPrivate::doesNotParse(const QByteArray &text, const QJsonParseError &error)
{
    unparsed = std::make_unique<JsonMembers>(text);
    findings = Findings(unparsed.get());
    reportTheModulesBound(text);
    unparsedModel.error = error;
    using Kind = Diagnostic::Kind;
    if (unparsed->topOffset() >= text.size()) {
        findings.add(Kind::EmptyFile, Diagnostic::Error, -1, {},
                     text.isEmpty() ? ConfigChecker::tr("the file is empty: the module logs a parse error and shows its error button")
                                    : ConfigChecker::tr("the file holds only white space: the module logs a parse error and "
                                                        "shows its error button"));
        return result = ConfigChecker::Errors;
    }
    findings.add(Kind::ParseError, Diagnostic::Error, error.offset, {},
                 ConfigChecker::tr("%1: the module logs it and shows its error button").arg(error.errorString()));
    const ParseHint hint = ParseHint::find(text, error.offset);
    if (!hint.text.isEmpty())
        findings.add(Kind::ParseHint, Diagnostic::Note, hint.offset, {}, hint.text);
    return result = ConfigChecker::Errors;
}

void ConfigCheckerPrivate::reportTheModulesBound(const QByteArray &text)
{
    if (text.size() <= RegularFile::configurationLimit)
        return;
    // The tools read more than the module does: what the text holds is said all the same,
    // for the author who makes it smaller.
    beyondTheModulesBound = true;
    findings.add(Diagnostic::Kind::TooLarge, Diagnostic::Error, -1, {},
                 ConfigChecker::tr("the file holds %1 bytes, more than the module reads (%2): it logs a parse error and "
                                   "shows its error button; what follows is said of the text as if the module read it")
                     .arg(text.size())
                     .arg(RegularFile::configurationLimit));
}

ConfigChecker::Result ConfigCheckerPrivate::finish()
{
    return result = findings.errors() ? ConfigChecker::Errors : findings.warnings() ? ConfigChecker::Warnings : ConfigChecker::Clean;
}

ConfigChecker::ConfigChecker(const QString &filePath, const QDir &imageDir)
    : d(std::make_unique<ConfigCheckerPrivate>(filePath, imageDir))
{
}

ConfigChecker::~ConfigChecker() = default;

ConfigChecker::Result ConfigChecker::run()
{
    QByteArray text;
    QString problem;
    if (!RegularFile::read(d->filePath, &text, &problem, RegularFile::toolsLimit)) {
        // The reason names the file as it was given; on one line, as every finding is.
        if (!d->filePath.isEmpty())
            problem.replace(d->filePath, NativePath::display(d->filePath));
        return cannotRead(problem);
    }
    return check(text);
}

ConfigChecker::Result ConfigChecker::cannotRead(const QString &problem)
{
    d->start();
    d->findings.add(Diagnostic::Kind::CannotRead, Diagnostic::Error, -1, {},
                    tr("cannot read the file (%1): the module shows its error button").arg(problem));
    return d->result = Errors;
}

ConfigChecker::Result ConfigChecker::searchFound(Diagnostic::Kind kind, Diagnostic::Severity severity, const QString &text)
{
    d->start();
    d->searchFinding = true;
    d->findings.add(kind, severity, -1, {}, text);
    return d->finish();
}

ConfigChecker::Result ConfigChecker::check(const QByteArray &text)
{
    return d->checkText(text, {}, {});
}

ConfigChecker::Result ConfigChecker::check(const IndexedText &text)
{
    if (text.parsed.isNull())
        return d->checkText(text.text, text.top, text.kept);
    Q_ASSERT_X(text.parsed == QJsonDocument::fromJson(text.text), "ConfigChecker::check", "the parse given is not the text's");
    d->start();
    (void)d->checkWith(std::make_unique<WholeValueSource>(text.text, text.parsed, text.top), text.text);
    return d->finish();
}

QString ConfigChecker::filePath() const
{
    return d->filePath;
}

bool ConfigChecker::isConfiguration() const
{
    return !d->searchFinding;
}

ConfigChecker::Result ConfigChecker::result() const
{
    return d->result;
}

const QVector<Diagnostic> &ConfigChecker::diagnostics() const
{
    return d->findings.all();
}

int ConfigChecker::errors() const
{
    return d->findings.errors();
}

int ConfigChecker::warnings() const
{
    return d->findings.warnings();
}

bool ConfigChecker::parsed() const
{
    return d->values != nullptr;
}

int ConfigChecker::entries() const
{
    return d->entries;
}

int ConfigChecker::shown() const
{
    return d->shown;
}

const BarModel &ConfigChecker::model() const
{
    if (d->beyondTheModulesBound) {
        static const BarModel unread = BarModel::fromText(QByteArray());
        return unread;
    }
    return d->values ? d->values->model() : d->unparsedModel;
}

bool ConfigChecker::hasCutKeys() const
{
    return d->cutKeys;
}

QString ConfigChecker::summary() const
{
    if (!parsed())
        return QString();
    //: The summary after the findings: the file, then what it holds.
    return tr("%1: %2").arg(NativePath::display(d->filePath), counts());
}

QString ConfigChecker::counts() const
{
    if (!parsed())
        return QString();
    const int errorCount = errors();
    //: What a file holds, as "3 entries, 2 shown, 1 hidden; 1 error, 2 warnings".
    const QString entries = tr("%n entries", nullptr, d->entries);
    const QString findings = errorCount ? tr("%1, %2").arg(tr("%n errors", nullptr, errorCount), tr("%n warnings", nullptr, warnings()))
                                        : tr("%n warnings", nullptr, warnings());
    return tr("%1, %2 shown, %3 hidden; %4").arg(entries).arg(d->shown).arg(d->entries - d->shown).arg(findings);
}
