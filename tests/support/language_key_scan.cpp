#include "support/language_key_scan.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "store/config/ini_file.h"
#include "store/language/language_file.h"

namespace {

const QString kLiteral = QString::fromUtf8(R"re(QStringLiteral\(\s*"([^"]*)"\s*\))re");
// A section: a literal, or a file-level constant kName = QStringLiteral("section").
const QString kSection = QString::fromUtf8(R"re((?:QStringLiteral\(\s*"([^"]*)"\s*\)|\b(k[A-Z]\w*)\b))re");
const QString kOptOut = QStringLiteral("language-keys: dynamic");

int lineOf(const QString& text, qsizetype offset) { return int(text.left(offset).count(u'\n')) + 1; }

QString lineText(const QString& text, qsizetype offset) {
  const qsizetype start = text.lastIndexOf(u'\n', offset) + 1;
  const qsizetype end = text.indexOf(u'\n', offset);
  return text.mid(start, end < 0 ? -1 : end - start);
}

struct FileScan {
  QString name;
  QString text;
  QHash<QString, QString> constants;
  KeyScan* out;

  QString where(qsizetype offset) const { return name + u':' + QString::number(lineOf(text, offset)); }

  // The section of a kSection match: the literal (group g) or the constant (group g + 1).
  QString section(const QRegularExpressionMatch& m, int g) const {
    return m.capturedLength(g) > 0 || m.captured(g + 1).isEmpty() ? m.captured(g) : constants.value(m.captured(g + 1));
  }

  void add(qsizetype offset, const QString& sectionName, const QString& key) {
    if (sectionName.isEmpty()) unreadable(offset);
    else out->uses.append({where(offset), sectionName, key});
  }

  void unreadable(qsizetype offset) {
    const QString line = lineText(text, offset);
    if (!line.contains(kOptOut)) out->unreadable << where(offset) + QStringLiteral(": ") + line.trimmed();
  }

  // Every match of `pattern` (at its group 1 when it has one) that is not a recognised lookup
  // is unreadable.
  void flagOthers(const QString& pattern, const QSet<qsizetype>& recognised) {
    const QRegularExpression re(pattern);
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      const qsizetype at = re.captureCount() > 0 ? m.capturedStart(1) : m.capturedStart();
      if (!recognised.contains(at)) unreadable(at);
    }
  }

  void prompts() {
    const QRegularExpression form(QString::fromUtf8(R"re(PromptMessage\(\s*)re") + kSection + QString::fromUtf8(R"re(\s*,\s*)re") +
                                  kLiteral + QString::fromUtf8(R"re(\s*\))re"));
    const QRegularExpression chained(QString::fromUtf8(R"re(\.(thenKey|withTitle)\(\s*)re") + kLiteral + QString::fromUtf8(R"re(\s*\))re"));
    QSet<qsizetype> recognised;
    QRegularExpressionMatchIterator it = form.globalMatch(text);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      recognised.insert(m.capturedStart());
      const QString sec = section(m, 1);
      const QString key = m.captured(3);
      add(m.capturedStart(), sec, key);
      // The chain runs to the end of the statement.
      const qsizetype end = text.indexOf(u';', m.capturedEnd());
      const QString chain = text.mid(m.capturedEnd(), end < 0 ? -1 : end - m.capturedEnd());
      bool titled = false;
      QRegularExpressionMatchIterator c = chained.globalMatch(chain);
      while (c.hasNext()) {
        const QRegularExpressionMatch cm = c.next();
        titled = titled || cm.captured(1) == u"withTitle";
        add(m.capturedEnd() + cm.capturedStart(), sec, cm.captured(2));
      }
      if (!titled) add(m.capturedStart(), sec, key + QStringLiteral("_2"));
    }
    // The constructor's own declaration takes parameters, not keys.
    flagOthers(QString::fromUtf8(R"re(\bPromptMessage\((?!QString\s))re"), recognised);
  }

  void texts() {
    const QString tail = QString::fromUtf8(R"re(\s*,\s*)re") + kLiteral + QString::fromUtf8(R"re(\s*\))re");
    const QRegularExpression text(QString::fromUtf8(R"re(\.\s*text\(\s*)re") + kSection + tail);
    const QRegularExpression lerIdioma(QString::fromUtf8(R"re(\bLer_Idioma\(\s*[^,;]+,\s*)re") + kSection + tail);
    QSet<qsizetype> recognised;
    for (const QRegularExpression* form : {&text, &lerIdioma}) {
      QRegularExpressionMatchIterator it = form->globalMatch(this->text);
      while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        recognised.insert(m.capturedStart());
        add(m.capturedStart(), section(m, 1), m.captured(3));
      }
    }
    flagOthers(QString::fromUtf8(R"re(\w*anguage(?:\(\)|_)?\s*(\.\s*text\())re"), recognised);
  }

  void windowStrings() {
    const QRegularExpression load(QString::fromUtf8(R"re(WindowStrings::load\(\s*[^,]+,\s*)re") + kSection + QString::fromUtf8(R"re(\s*\))re"));
    QStringList sections;
    QSet<qsizetype> recognised;
    QRegularExpressionMatchIterator it = load.globalMatch(text);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      recognised.insert(m.capturedStart());
      const QString sec = section(m, 1);
      if (sec.isEmpty()) unreadable(m.capturedStart());
      else sections << sec;
    }
    flagOthers(QString::fromUtf8(R"re(WindowStrings::load\((?!const\s))re"), recognised);
    const QRegularExpression get(QString::fromUtf8(R"re(\.string\(\s*)re") + kLiteral + QString::fromUtf8(R"re(\s*\))re"));
    QRegularExpressionMatchIterator g = get.globalMatch(text);
    while (g.hasNext()) {
      const QRegularExpressionMatch m = g.next();
      if (sections.size() != 1) unreadable(m.capturedStart());  // the section of the loader must be plain
      else add(m.capturedStart(), sections.first(), m.captured(1));
    }
  }
};

}  // namespace

KeyScan scanLanguageKeys(const QString& sourceRoot) {
  KeyScan result;
  QDirIterator it(sourceRoot, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  const QRegularExpression constant(QString::fromUtf8(R"re(\b(k[A-Z]\w*)\s*=\s*)re") + kLiteral);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    FileScan scan{path.mid(sourceRoot.size() + 1), QString::fromUtf8(f.readAll()), {}, &result};
    QRegularExpressionMatchIterator c = constant.globalMatch(scan.text);
    while (c.hasNext()) {
      const QRegularExpressionMatch m = c.next();
      scan.constants.insert(m.captured(1), m.captured(2));
    }
    scan.prompts();
    scan.texts();
    scan.windowStrings();
  }
  return result;
}

QStringList missingKeys(const QList<KeyUse>& uses, const QString& languageFile) {
  const QFileInfo info(languageFile);
  const Language language(info.path(), info.fileName());
  QStringList missing;
  for (const KeyUse& use : uses) {
    bool found = false;
    for (const QString& part : language.partFiles()) found = found || ini::contains(part, use.section, use.key);
    if (!found) missing << use.section + u'/' + use.key + QStringLiteral(" (") + use.where + u')';
  }
  missing.removeDuplicates();
  return missing;
}
