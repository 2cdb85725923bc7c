#include "store/config/autostart.h"

#include <QDir>
#include <QFile>

#include "store/config/whole_file.h"

namespace autostart {
namespace {

QString entryFile(const QString& folder) { return folder + QStringLiteral("/cronoleta.desktop"); }

// One argument of an Exec line: always quoted, with the characters the format reserves escaped
// ('%' doubled for field codes, then '\\', '"', '`' and '$' inside quotes).
QString execArgument(QString arg) {
  arg.replace(u'%', QStringLiteral("%%"));
  QString quoted;
  for (const QChar c : arg) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  // The desktop file itself escapes backslashes once more in string values.
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  return u'"' + quoted + u'"';
}

}  // namespace

QString defaultFolder() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/autostart");
}

QString entryText(const QString& program, const QString& shopFolder) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Cronoleta\n"
             "Comment=Cronoleta administration server\n"
             "Exec=%1 --dir %2\n"
             "Terminal=false\n"
             "X-GNOME-Autostart-enabled=true\n")
      .arg(execArgument(program), execArgument(shopFolder));
}

bool apply(bool start, const QString& folder, const QString& program, const QString& shopFolder) {
  const QString file = entryFile(folder);
  if (!start) return !QFile::exists(file) || QFile::remove(file);
  if (!QDir().mkpath(folder)) return false;
  return writeWholeFile(file, entryText(program, shopFolder).toUtf8());
}

}  // namespace autostart
