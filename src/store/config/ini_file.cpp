#include "store/config/ini_file.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "store/config/whole_file.h"

namespace ini {
namespace {

struct Line {
  enum Kind { Other, Section, Entry } kind = Other;
  QString raw;
  QString name;   // section name or key, trimmed
  QString value;  // entry value, trimmed
};

Line parseLine(const QString& raw) {
  Line line{Line::Other, raw, {}, {}};
  const QString t = raw.trimmed();
  if (t.startsWith(u'[')) {
    const int close = t.indexOf(u']');
    if (close > 0) {
      line.kind = Line::Section;
      line.name = t.mid(1, close - 1).trimmed();
    }
    return line;
  }
  if (t.startsWith(u';')) return line;
  const int eq = t.indexOf(u'=');
  if (eq > 0) {
    line.kind = Line::Entry;
    line.name = t.left(eq).trimmed();
    line.value = t.mid(eq + 1).trimmed();
  }
  return line;
}

// Parsed files, kept while the file on disk is unchanged: language files are looked up
// thousands of times when windows open.
// When a file was last written and its size: what tells that someone else wrote it since.
struct Stamp {
  qint64 modifiedNs = -1;
  qint64 size = -1;
  bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const struct stat& st) {
  return {qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_size)};
}

// One system call: the file's stamp, or nothing when it is not there.
std::optional<Stamp> stampOf(const QString& file) {
  struct stat st {};
  if (::stat(QFile::encodeName(file).constData(), &st) != 0) return std::nullopt;
  return stampOf(st);
}

struct CachedFile {
  Stamp stamp;
  QList<Line> lines;
};

QHash<QString, CachedFile>& cache() {
  static QHash<QString, CachedFile> files;
  return files;
}

const QList<Line>& load(const QString& file) {
  static const QList<Line> none;
  const std::optional<Stamp> stamp = stampOf(file);
  if (!stamp) {
    cache().remove(file);
    return none;
  }
  auto& cached = cache()[file];
  if (cached.stamp == *stamp) return cached.lines;
  cached = CachedFile{*stamp, {}};
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    cache().remove(file);
    return none;
  }
  const QString text = QString::fromUtf8(f.readAll());
  for (const QString& raw : text.split(u'\n')) {
    QString l = raw;
    if (l.endsWith(u'\r')) l.chop(1);
    cached.lines.append(parseLine(l));
  }
  if (!cached.lines.isEmpty() && cached.lines.last().raw.isEmpty()) cached.lines.removeLast();
  return cached.lines;
}

// Names compare without case, a character at a time: names of other lengths differ.
bool same(const QString& a, const QString& b) {
  return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the entry, or -1.
int findEntry(const QList<Line>& lines, const QString& section, const QString& key) {
  bool inSection = false;
  for (int i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    if (l.kind == Line::Section) inSection = same(l.name, section);
    else if (inSection && l.kind == Line::Entry && same(l.name, key)) return i;
  }
  return -1;
}

}  // namespace

QString read(const QString& file, const QString& section, const QString& key, int maxLength) {
  const QList<Line>& lines = load(file);
  const int i = findEntry(lines, section, key);
  return i < 0 ? QString() : lines[i].value.left(maxLength);
}

bool contains(const QString& file, const QString& section, const QString& key) {
  return findEntry(load(file), section, key) >= 0;
}

QStringList keys(const QString& file, const QString& section) {
  QStringList result;
  bool inSection = false;
  for (const Line& l : load(file)) {
    if (l.kind == Line::Section) inSection = same(l.name, section);
    else if (inSection && l.kind == Line::Entry) result << l.name;
  }
  return result;
}

namespace {

// A value, key or section as one line: a line break in it would add lines (sections, keys) of
// its own to the file, so each becomes a blank.
bool breaksLine(QChar c) {
  return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

QString oneLine(const QString& text) {
  if (std::none_of(text.cbegin(), text.cend(), breaksLine)) return text;  // shared, not copied
  QString single = text;
  for (QChar& c : single)
    if (breaksLine(c)) c = u' ';
  return single;
}

// Sets one entry in the lines of a file.
void setEntry(QList<Line>& lines, const QString& rawSection, const QString& rawKey, const QString& value) {
  const QString section = oneLine(rawSection);
  const QString key = oneLine(rawKey);
  const QString shown = oneLine(value);
  const int at = findEntry(lines, section, key);
  if (at >= 0) {
    // Most snapshot values are unchanged: the line is compared as it stands, not built anew.
    const QStringView raw = lines[at].raw;
    const bool unchanged = raw.size() == key.size() + 1 + shown.size() && raw.startsWith(key) &&
                           raw[key.size()] == u'=' && raw.sliced(key.size() + 1) == shown;
    if (!unchanged) lines[at] = parseLine(key + u'=' + shown);
    return;
  }
  const QString entry = key + u'=' + shown;
  // After the last entry of the section, or a new section at the end.
  int insertAt = -1;
  bool inSection = false;
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Line::Section) {
      inSection = same(lines[i].name, section);
      if (inSection) insertAt = i + 1;
    } else if (inSection && lines[i].kind == Line::Entry) {
      insertAt = i + 1;
    }
  }
  if (insertAt < 0) {
    lines.append(parseLine(u'[' + section + u']'));
    lines.append(parseLine(entry));
  } else {
    lines.insert(insertAt, parseLine(entry));
  }
}

}  // namespace

bool write(const QString& file, const QString& section, const QString& key, const QString& value) {
  return writeMany(file, section, {{key, value}});
}

namespace {

// Writes all the bytes to the descriptor, through interrupted and partial writes.
bool writeAll(int fd, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// The spare file is written over in place and then swapped with the file: no block is freed on
// the way (freeing blocks may wait for the disk's discard), and a crash leaves either the old or
// the new file whole. Where the swap is not offered, a rename. A room of stations has a snapshot
// written every few milliseconds: this takes five system calls, the written file's stamp included.
std::optional<Stamp> writeSnapshotFile(const QString& file, const QByteArray& bytes) {
  const QByteArray to = QFile::encodeName(file), from = to + ".tmp";
  const int fd = ::open(from.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return std::nullopt;
  // The spare holds the file as it was two writes ago: it is cut only when it was longer.
  struct stat st {};
  bool written = writeAll(fd, bytes) && ::fstat(fd, &st) == 0;
  if (written && st.st_size != bytes.size()) written = ::ftruncate(fd, bytes.size()) == 0 && ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!written) return std::nullopt;
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0 &&
      std::rename(from.constData(), to.constData()) != 0)
    return std::nullopt;
  return stampOf(st);  // renaming keeps the time of the last write
}

// Writes the lines as the whole file, in one piece: a crash or a full disk never leaves half a
// file. A durable write waits for the disk (settings); a snapshot does not, and a crash of the
// computer may lose the last one. The cache keeps what was written, so the next write does not
// read it again.
bool store(const QString& file, const QList<Line>& lines, bool durable) {
  qsizetype length = 0;
  for (const Line& l : lines) length += l.raw.size() + 2;
  QString text;
  text.reserve(length);
  for (const Line& l : lines) {
    text += l.raw;
    text += QLatin1StringView("\r\n");
  }
  const QByteArray bytes = text.toUtf8();
  std::optional<Stamp> stamp;
  if (durable) {
    if (!writeWholeFile(file, bytes)) return false;
    stamp = stampOf(file);
  } else {
    stamp = writeSnapshotFile(file, bytes);
    if (!stamp) return false;
  }
  if (stamp) cache()[file] = CachedFile{*stamp, lines};
  else cache().remove(file);
  return true;
}

bool update(const QString& file, const QList<Entry>& entries, bool durable) {
  QList<Line> lines = load(file);
  for (const Entry& e : entries) setEntry(lines, e.section, e.key, e.value);
  return store(file, lines, durable);
}

QList<Entry> inSection(const QString& section, const QList<std::pair<QString, QString>>& values) {
  QList<Entry> entries;
  for (const auto& [key, value] : values) entries.append({section, key, value});
  return entries;
}

}  // namespace

bool writeMany(const QString& file, const QString& section, const QList<std::pair<QString, QString>>& values) {
  return update(file, inSection(section, values), true);
}

bool writeEntries(const QString& file, const QList<Entry>& entries) { return update(file, entries, true); }

bool writeSnapshot(const QString& file, const QString& section, const QList<std::pair<QString, QString>>& values) {
  return update(file, inSection(section, values), false);
}

}  // namespace ini
