/*
 * Checks statically that every language lookup in the sources names a section and key the language
 * file has. scanLanguageKeys reads each .cpp and .h under a root and runs a FileScan over its
 * text. The scan first indexes helper functions with a string parameter and name-to-value
 * bindings. It then finds PromptMessage, text, Ler_Idioma and WindowStrings lookups and resolves
 * their arguments through literals, two-way conditionals, numbered loops, bindings and helper
 * calls, recording each section and key pair with its file and line. Lookups it cannot resolve are
 * listed as unreadable unless their line carries the opt-out marker. missingKeys then tests each
 * recorded use against the language's part files.
 */
#include "support/language_key_scan.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <optional>

#include "store/config/ini_file.h"
#include "store/language/language_file.h"

namespace {

// The values an expression can take; a choice `condition ? a : b` keeps its condition so that
// a section and a key chosen by the same condition pair up instead of crossing.
struct Choice {
  // One text for a literal and two for a conditional; any number when gathered from loops or from
  // several helper calls.
  QStringList values;
  // The trimmed text before '?'; empty unless a single conditional produced the values.
  QString condition;
};
using Values = std::optional<Choice>;  // nullopt: the expression cannot be read

// A line containing this marker is skipped by every lookup pass and never reported unreadable.
const QString kOptOut = QStringLiteral("language-keys: dynamic");
// A string literal, bare or wrapped: group 1 or group 2 holds the text.
const QString kLiteral =
    QStringLiteral(R"re((?:QStringLiteral|QString::fromLatin1|QString::fromUtf8|QLatin1String)\(\s*"([^"\\]*)"\s*\)|"([^"\\]*)")re");
// Bounds chains of bindings and helper calls, so a cycle such as a = b; b = a; ends as unreadable
// instead of recursing forever.
constexpr int kMaxDepth = 6;
// A loop spanning more than 100 numbers is refused instead of being expanded.
constexpr int kMaxRange = 100;

int lineOf(const QString& text, qsizetype offset) { return int(text.left(offset).count(u'\n')) + 1; }

// For the first line, lastIndexOf gives -1 and start becomes 0; without a following newline the
// text runs to the end.
QString lineText(const QString& text, qsizetype offset) {
  const qsizetype start = text.lastIndexOf(u'\n', offset) + 1;
  const qsizetype end = text.indexOf(u'\n', offset);
  return text.mid(start, end < 0 ? -1 : end - start);
}

// Anchoring forces the pattern to match the whole expression, and DotMatchesEverything lets it
// span arguments that cover several lines.
QRegularExpressionMatch whole(const QString& pattern, const QString& text) {
  return QRegularExpression(QStringLiteral("^(?:") + pattern + QStringLiteral(")$"),
                            QRegularExpression::DotMatchesEverythingOption)
      .match(text);
}

// kLiteral has a wrapped group and a bare group. The wrapped one counts as present even when
// empty, so QStringLiteral("") yields "" and does not fall through to the bare group.
QString literalText(const QRegularExpressionMatch& m, int first) {
  return m.capturedLength(first) > 0 || m.capturedStart(first) >= 0 ? m.captured(first) : m.captured(first + 1);
}

// Past the end of the string or character literal that opens at `open`.
qsizetype skipQuoted(const QString& text, qsizetype open) {
  // A backslash skips the next character, so an escaped quote does not end the literal. The result
  // is the closing quote, or the text size when the literal is unterminated.
  qsizetype i = open + 1;
  for (; i < text.size() && text[i] != text[open]; ++i)
    if (text[i] == u'\\') ++i;
  return i;
}

// The bracket that closes the one at `open`, or -1.
qsizetype closing(const QString& text, qsizetype open) {
  // Every bracket kind shares one depth counter, and quoted text is skipped whole. For "(a[1])"
  // with open at 0, depth goes 1, 2, back to 1, and offset 5 is returned.
  int depth = 0;
  for (qsizetype i = open; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'"' || c == u'\'') i = skipQuoted(text, i);
    else if (c == u'(' || c == u'[' || c == u'{') ++depth;
    else if ((c == u')' || c == u']' || c == u'}') && --depth == 0) return i;
  }
  return -1;
}

struct Argument {
  QString text;
  qsizetype offset;
};

// The top-level arguments of the call whose '(' is at `open`.
QList<Argument> arguments(const QString& text, qsizetype open) {
  // An unbalanced call yields no arguments, which every caller treats as unreadable.
  const qsizetype close = closing(text, open);
  QList<Argument> out;
  if (close < 0) return out;
  qsizetype start = open + 1;
  // Nested brackets are skipped whole so their commas do not split; for f(a, g(b, c)) this gives
  // the two arguments "a" and "g(b, c)".
  for (qsizetype i = open + 1; i <= close; ++i) {
    const QChar c = text[i];
    if (c == u'"' || c == u'\'') {
      i = skipQuoted(text, i);
    } else if (i < close && (c == u'(' || c == u'[' || c == u'{')) {
      i = closing(text, i);
      if (i < 0) return {};
    } else if (c == u',' || i == close) {
      const QString raw = text.mid(start, i - start);
      const QString arg = raw.trimmed();
      // The offset points at the trimmed text itself, so line numbers and binding choice use where
      // the argument really starts; empty slots, as in f(), are dropped.
      if (!arg.isEmpty()) out.append({arg, start + raw.indexOf(arg)});
      start = i + 1;
    }
  }
  return out;
}

// A function or lambda that takes a key or section as `const char*` / `const QString&` and looks
// it up: its calls in the same file give the values.
struct Helper {
  QString name;
  // Zero-based position of the string parameter in the signature.
  int param;
  QString paramName;
  // Where the name sits in its own signature, so callValues can skip the definition.
  qsizetype nameAt;
  // The '{' of the body; bodyEnd is its matching '}', or -1, in which case no offset counts as
  // inside.
  qsizetype bodyStart;
  qsizetype bodyEnd;
};

// `name = value`, `name(value)` or `name{value}`; setObjectName(value) binds objectName().
struct Binding {
  QString name;
  // Offset of the bound value; it is used both to choose the nearest binding and as the position
  // where the value is resolved.
  qsizetype offset;
  QString value;
};

struct FileScan {
  QString name;
  QString text;
  // The result shared by all scans of one run, which each of them appends to.
  KeyScan* out;
  QList<Helper> helpers;
  QList<Binding> bindings;
  // Line numbers already reported, so a line appears once however many lookups on it fail.
  QSet<qsizetype> reported;

  QString where(qsizetype offset) const { return name + u':' + QString::number(lineOf(text, offset)); }

  void unreadable(qsizetype offset) {
    const QString line = lineText(text, offset);
    if (line.contains(kOptOut) || reported.contains(lineOf(text, offset))) return;
    reported.insert(lineOf(text, offset));
    out->unreadable << where(offset) + QStringLiteral(": ") + line.trimmed();
  }

  void findHelpers() {
    // Matches a name, an optional lambda capture after '=', a parameter list without nested
    // parentheses, then optional const, mutable and trailing return type before '{'.
    static const QRegularExpression signature(QStringLiteral(
        R"re(\b(\w+)\s*(?:=\s*\[[^\]\n]*\]\s*)?\(([^()]*)\)\s*(?:const\s*)?(?:mutable\s*)?(?:->\s*[\w:]+\s*)?\{)re"));
    static const QRegularExpression param(QStringLiteral(R"re(^(?:const\s+char\s*\*|const\s+QString\s*&)\s*(\w+)(?:\s*=.*)?$)re"));
    // Control statements look like a call followed by a block, so their names are excluded.
    static const QSet<QString> keywords{QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                        QStringLiteral("switch"), QStringLiteral("catch")};
    QRegularExpressionMatchIterator it = signature.globalMatch(text);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      if (keywords.contains(m.captured(1))) continue;
      const QStringList params = m.captured(2).split(u',');
      const qsizetype body = m.capturedEnd() - 1;
      for (int i = 0; i < params.size(); ++i) {
        const QRegularExpressionMatch p = param.match(params[i].trimmed());
        // A function with two string parameters yields two helpers, one for each parameter index.
        if (p.hasMatch()) helpers.append({m.captured(1), i, p.captured(1), m.capturedStart(1), body, closing(text, body)});
      }
    }
  }

  void findBindings() {
    // The accepted values are a conditional between two literals, a literal, objectName() or a
    // single word, each ended by ';', ')', '}' or ','.
    const QString value = QStringLiteral(R"re(((?:[^;?{}()"]*\?\s*(?:%1)\s*:\s*(?:%1))|(?:%1)|objectName\(\)|\w+)\s*[;)},])re").arg(kLiteral);
    // The lookbehind excludes member assignments such as a.b = and p->b =, and (?!=) excludes the
    // comparison ==.
    const QRegularExpression binding(QStringLiteral(R"re((?<![\w.>])(\w+)\s*(?:=(?!=)|\(|\{)\s*)re") + value);
    QRegularExpressionMatchIterator it = binding.globalMatch(text);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      // setObjectName("x") is stored as a binding of objectName(), so a later objectName()
      // resolves to "x".
      const QString bound = m.captured(1) == u"setObjectName" ? QStringLiteral("objectName()") : m.captured(1);
      bindings.append({bound, m.capturedStart(2), m.captured(2)});
    }
  }

  // The values of `expr`, written at `at`.
  Values values(const QString& expr, qsizetype at, int depth = 0) {
    if (depth > kMaxDepth) return std::nullopt;
    // The cases are tried in order and the first whole match wins.
    if (const auto m = whole(kLiteral, expr); m.hasMatch()) return Choice{{literalText(m, 1)}, {}};
    // Example: flag ? "A" : "B" gives the values A and B with the condition flag. Groups 3 and 6
    // are the first text groups of the two kLiteral copies.
    if (const auto m = whole(QStringLiteral(R"re(([^?]*)\?\s*(%1)\s*:\s*(%1))re").arg(kLiteral), expr); m.hasMatch())
      return Choice{{literalText(m, 3), literalText(m, 6)}, m.captured(1).trimmed()};
    if (const auto m = whole(QStringLiteral(R"re(QString::fromLatin1\(\s*(\w+)\s*\))re"), expr); m.hasMatch())
      return values(m.captured(1), at, depth + 1);
    // "Key%1".arg(i) expands through the loop over i; group 3 is the variable, after kLiteral's
    // two groups.
    if (const auto m = whole(QStringLiteral(R"re((?:%1)\s*\.arg\(\s*(\w+)\s*\))re").arg(kLiteral), expr); m.hasMatch())
      return numbered(literalText(m, 1), m.captured(3), at);
    // Anything other than a plain name or objectName() cannot be followed.
    if (!whole(QStringLiteral(R"re(\w+|objectName\(\))re"), expr).hasMatch()) return std::nullopt;
    // A name that is a string parameter of the helper enclosing this position is resolved from
    // that helper's calls, not from bindings.
    if (const Helper* h = helperAround(expr, at)) return callValues(*h, depth);
    const Binding* best = nullptr;
    for (const Binding& b : bindings) {
      if (b.name != expr || b.offset == at) continue;
      // Prefers the latest binding before the use, and otherwise the first one after it. With
      // bindings at 10, 50 and 200, a use at 100 takes 50 and a use at 5 takes 10. A binding at
      // the use's own offset is skipped so a value never resolves to itself.
      if (!best || (b.offset < at && (best->offset > at || b.offset > best->offset))) best = &b;
    }
    if (!best) return std::nullopt;
    return values(best->value, best->offset, depth + 1);
  }

  const Helper* helperAround(const QString& paramName, qsizetype at) const {
    const Helper* inner = nullptr;
    for (const Helper& h : helpers)
      if (h.paramName == paramName && h.bodyStart < at && at < h.bodyEnd && (!inner || h.bodyStart > inner->bodyStart)) inner = &h;
    return inner;
  }

  // The values a helper's parameter takes at its calls in this file; a call that cannot be read
  // is reported, a helper without calls here cannot be read.
  Values callValues(const Helper& h, int depth) {
    // The lookbehind skips member calls and qualified names such as obj.name( or ns::name(.
    const QRegularExpression call(QStringLiteral(R"re((?<![\w.>:])%1\s*\()re").arg(QRegularExpression::escape(h.name)));
    Choice out;
    bool called = false;
    QRegularExpressionMatchIterator it = call.globalMatch(text);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      if (m.capturedStart() == h.nameAt) continue;
      called = true;
      const QList<Argument> args = arguments(text, m.capturedEnd() - 1);
      // A call with too few arguments, or one whose argument cannot be resolved, is reported at
      // the call. Its values are left out while the other calls still count.
      const Values v = args.size() > h.param ? values(args[h.param].text, args[h.param].offset, depth + 1) : std::nullopt;
      if (v) out.values << v->values;
      else unreadable(m.capturedStart());
    }
    // A helper never called in this file leaves its parameter unknown.
    if (!called) return std::nullopt;
    // The merged values carry no condition, so they cross with the other side's values in full.
    return out;
  }

  // The keys of `pattern`.arg(variable) where the variable runs over a literal range or list.
  Values numbered(const QString& pattern, const QString& variable, qsizetype at) const {
    const QString v = QRegularExpression::escape(variable);
    // Recognises for (int i = a; i < b; …), the same with <=, and for (auto i : {1, 2, 3}).
    const QRegularExpression loop(QStringLiteral(R"re(for\s*\(\s*(?:const\s+)?(?:int|auto)\s+%1\s*(?:=\s*(\w+)\s*;\s*%1\s*(<=?)\s*(\w+)\s*;|:\s*\{([\d,\s]+)\}\s*\)))re").arg(v));
    // Only the 300 characters before the use are searched, and the last matching loop there, the
    // nearest one, is taken.
    const qsizetype from = qMax<qsizetype>(0, at - 300);
    QRegularExpressionMatch last;
    QRegularExpressionMatchIterator it = loop.globalMatch(text.mid(from, at - from));
    while (it.hasNext()) last = it.next();
    if (!last.hasMatch()) return std::nullopt;
    QList<int> numbers;
    // A brace list keeps its order: {1, 3} with "Key%1" gives Key1 and Key3.
    if (last.capturedLength(4) > 0) {
      for (const QString& n : last.captured(4).split(u',', Qt::SkipEmptyParts)) numbers << n.trimmed().toInt();
    } else {
      const std::optional<int> first = integer(last.captured(1)), bound = integer(last.captured(3));
      if (!first || !bound || *bound - *first > kMaxRange) return std::nullopt;
      // Example: for (int i = 1; i <= 3; …) with "Tab%1" gives Tab1, Tab2 and Tab3; with < it
      // stops at Tab2.
      for (int n = *first; last.captured(2) == u"<=" ? n <= *bound : n < *bound; ++n) numbers << n;
    }
    QStringList keys;
    for (int n : numbers) keys << QString(pattern).arg(n);
    return Choice{keys, {}};
  }

  std::optional<int> integer(const QString& token) const {
    bool ok = false;
    const int n = token.toInt(&ok);
    if (ok) return n;
    // A name that is not a number is looked up as its first "name = digits;" assignment anywhere
    // in the file.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(R"re(\b%1\s*=\s*(\d+)\s*;)re").arg(QRegularExpression::escape(token))).match(text);
    if (m.hasMatch()) return m.captured(1).toInt();
    return std::nullopt;
  }

  bool optedOut(qsizetype at) const { return lineText(text, at).contains(kOptOut); }

  // Records the lookups of every section × key; false when either cannot be read.
  bool add(qsizetype at, const Values& sections, const Values& keys, const QString& suffix = {}) {
    if (!sections || !keys) return false;
    // Conditionals on the same condition with equal counts pair by position: cond ? "S1" : "S2"
    // with cond ? "K1" : "K2" records S1/K1 and S2/K2, not the four crossings.
    const bool paired = !sections->condition.isEmpty() && sections->condition == keys->condition &&
                        sections->values.size() == keys->values.size();
    for (qsizetype i = 0; i < sections->values.size(); ++i)
      for (qsizetype j = 0; j < keys->values.size(); ++j)
        if (!paired || i == j) out->uses.append({where(at), sections->values[i], keys->values[j] + suffix});
    return true;
  }

  void prompts() {
    // The lookahead skips declarations and definitions whose parameters start with QString or
    // const.
    static const QRegularExpression form(QStringLiteral(R"re(\bPromptMessage\((?!\s*(?:QString|const)\s))re"));
    static const QRegularExpression chained(QStringLiteral(R"re(\.(thenKey|withTitle)\()re"));
    QRegularExpressionMatchIterator it = form.globalMatch(text);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      if (optedOut(m.capturedStart())) continue;
      const qsizetype open = m.capturedEnd() - 1;
      const QList<Argument> args = arguments(text, open);
      // A prompt without exactly a section and a key argument cannot be read.
      if (args.size() != 2) {
        unreadable(m.capturedStart());
        continue;
      }
      const Values sections = values(args[0].text, args[0].offset);
      if (!add(m.capturedStart(), sections, values(args[1].text, args[1].offset))) {
        unreadable(m.capturedStart());
        continue;
      }
      // The chain runs to the end of the statement.
      const qsizetype chainStart = closing(text, open) + 1;
      const qsizetype end = text.indexOf(u';', chainStart);
      const QString chain = text.mid(chainStart, end < 0 ? -1 : end - chainStart);
      bool titled = false;
      QRegularExpressionMatchIterator c = chained.globalMatch(chain);
      while (c.hasNext()) {
        const QRegularExpressionMatch cm = c.next();
        titled = titled || cm.captured(1) == u"withTitle";
        const QList<Argument> chainArgs = arguments(text, chainStart + cm.capturedEnd() - 1);
        const qsizetype at = chainStart + cm.capturedStart();
        // Each thenKey or withTitle argument is another key in the prompt's section.
        if (chainArgs.size() != 1 || !add(at, sections, values(chainArgs[0].text, chainArgs[0].offset))) unreadable(at);
      }
      // A prompt with no withTitle also records its key with _2 appended.
      if (!titled) add(m.capturedStart(), sections, values(args[1].text, args[1].offset), QStringLiteral("_2"));
    }
  }

  void texts() {
    // Group 1 is set only when the receiver's name ends in "anguage", as in language. or
    // language().; only those calls are reported when unreadable. Other .text( calls are recorded
    // when both arguments resolve and are otherwise ignored.
    static const QRegularExpression text(QStringLiteral(R"re((\w*anguage(?:\(\)|_)?\s*)?\.\s*text\()re"));
    static const QRegularExpression lerIdioma(QStringLiteral(R"re(\bLer_Idioma\((?!\s*const\s))re"));
    QRegularExpressionMatchIterator it = text.globalMatch(this->text);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      if (optedOut(m.capturedStart())) continue;
      const QList<Argument> args = arguments(this->text, m.capturedEnd() - 1);
      const bool language = m.capturedLength(1) > 0;
      if (args.size() != 2) {
        if (language) unreadable(m.capturedStart());
        continue;
      }
      const Values sections = values(args[0].text, args[0].offset), keys = values(args[1].text, args[1].offset);
      if (!add(m.capturedStart(), sections, keys) && language) unreadable(m.capturedStart());
    }
    QRegularExpressionMatchIterator l = lerIdioma.globalMatch(this->text);
    while (l.hasNext()) {
      const QRegularExpressionMatch m = l.next();
      if (optedOut(m.capturedStart())) continue;
      const QList<Argument> args = arguments(this->text, m.capturedEnd() - 1);
      // Ler_Idioma takes three arguments; the second is the section and the third the key.
      if (args.size() != 3 || !add(m.capturedStart(), values(args[1].text, args[1].offset), values(args[2].text, args[2].offset)))
        unreadable(m.capturedStart());
    }
  }

  void windowStrings() {
    static const QRegularExpression load(QStringLiteral(R"re(WindowStrings::load\((?!\s*const\s))re"));
    static const QRegularExpression get(QStringLiteral(R"re(\.string\()re"));
    // All sections named by this file's loaders; a .string( lookup resolves only when there is
    // exactly one.
    QSet<QString> sections;
    bool readable = true;
    QRegularExpressionMatchIterator it = load.globalMatch(text);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      if (optedOut(m.capturedStart())) continue;
      const QList<Argument> args = arguments(text, m.capturedEnd() - 1);
      const Values v = args.size() == 2 ? values(args[1].text, args[1].offset) : std::nullopt;
      if (v) sections.unite(QSet<QString>(v->values.begin(), v->values.end()));
      else unreadable(m.capturedStart()), readable = false;
    }
    QRegularExpressionMatchIterator g = get.globalMatch(text);
    while (g.hasNext()) {
      const QRegularExpressionMatch m = g.next();
      if (optedOut(m.capturedStart())) continue;
      const QList<Argument> args = arguments(text, m.capturedEnd() - 1);
      // .string( calls with any other argument count are ignored.
      if (args.size() != 1) continue;
      // The section of the loader must be one.
      const Values section = readable && sections.size() == 1 ? Values(Choice{sections.values(), {}}) : std::nullopt;
      if (!add(m.capturedStart(), section, values(args[0].text, args[0].offset))) unreadable(m.capturedStart());
    }
  }
};

}  // namespace

// Paths are stored relative to sourceRoot, and files that cannot be opened are skipped. The helper
// and binding passes run first because the lookup passes resolve arguments against them.
KeyScan scanLanguageKeys(const QString& sourceRoot) {
  KeyScan result;
  QDirIterator it(sourceRoot, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    FileScan scan{path.mid(sourceRoot.size() + 1), QString::fromUtf8(f.readAll()), &result, {}, {}, {}};
    scan.findHelpers();
    scan.findBindings();
    scan.prompts();
    scan.texts();
    scan.windowStrings();
  }
  return result;
}

// A use counts as found when any part file of the language has its section and key; once found,
// the remaining parts are not read.
QStringList missingKeys(const QList<KeyUse>& uses, const QString& languageFile) {
  const QFileInfo info(languageFile);
  const Language language(info.path(), info.fileName());
  QStringList missing;
  for (const KeyUse& use : uses) {
    bool found = false;
    for (const QString& part : language.partFiles()) found = found || ini::contains(part, use.section, use.key);
    // Entries read section/key (file:line).
    if (!found) missing << use.section + u'/' + use.key + QStringLiteral(" (") + use.where + u')';
  }
  // The same lookup recorded twice on one line gives identical entries, which collapse here.
  missing.removeDuplicates();
  return missing;
}
