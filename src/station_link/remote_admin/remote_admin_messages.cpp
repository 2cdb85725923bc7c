#include "station_link/remote_admin/remote_admin_messages.h"

#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"

namespace remote_admin {
namespace {

QByteArray e(const char* tag, const QString& value) { return wire::wrap(tag, cp1252::encode(value)); }
QByteArray all(bool toAll) { return toAll ? QByteArrayLiteral("<todos>sim</todos>") : QByteArray(); }
QByteArray flag(bool on) { return on ? QByteArrayLiteral("1") : QByteArrayLiteral("0"); }

}  // namespace

QByteArray captureScreen() { return QByteArrayLiteral("<capturar_tela>Adm</capturar_tela>"); }

QByteArray resolution(int position) {
  // The tag carries "ç" and "ã": written in the wire's code page like every other text.
  return wire::wrap(cp1252::encode(QStringLiteral("resolu\u00e7\u00e3o")), QByteArray::number(position));
}

QByteArray volume(int value, bool toAll) { return wire::wrap("volume", QByteArray::number(value)) + all(toAll); }

QByteArray volumeRangeQuery() { return QByteArrayLiteral("<info_vol>info</info_vol>"); }

QByteArray taskListQuery(bool full) {
  return full ? QByteArrayLiteral("<info_tarefas>info_completa</info_tarefas>")
              : QByteArrayLiteral("<info_tarefas>info_resumida</info_tarefas>");
}

QByteArray playSound(const QString& fileName) { return e("TSom", fileName); }

QByteArray runProgram(const QString& path, int windowStyle, const QString& parameters, bool toAll) {
  return e("executar", path) + wire::wrap("window", QByteArray::number(windowStyle)) + e("parametro", parameters) +
         (toAll ? QByteArrayLiteral("<todos>sim</todos>") : QByteArrayLiteral("<todos>Nao</todos>"));
}

QByteArray endTask(TaskBy by, const QString& task) {
  return wire::wrap("killtask", by == TaskBy::Title ? e("kill_title", task) : e("kill_path", task));
}

QByteArray power(Power order) {
  switch (order) {
    case Power::Logoff: return QByteArrayLiteral("<desligar>Logoff</desligar>");
    case Power::Maintenance: return QByteArrayLiteral("<desligar>Manutencao</desligar>");
    case Power::Restart: return QByteArrayLiteral("<desligar>Reiniciar</desligar>");
    case Power::Shutdown: break;
  }
  return QByteArrayLiteral("<desligar>Desligar</desligar>");
}

QByteArray operatorMessage(const wire::ShopConventions& c, const QString& text, const MessageOptions& o, bool toAll) {
  return wire::identityHeader(c) + e("msg", text) + QByteArrayLiteral("<origem>Ordovane</origem>") +
         wire::wrap("msgagend", flag(o.scheduled)) + e("msghor", o.scheduled ? o.time : QString()) +
         wire::wrap("msgagsom", flag(o.sound)) + wire::wrap("msgdesc", flag(o.discard)) + all(toAll);
}

QByteArray cancelScheduledMessage(const wire::ShopConventions& c, bool toAll) {
  return wire::identityHeader(c) + QByteArrayLiteral("<cmsgag>1</cmsgag><origem>Ordovane</origem>") + all(toAll);
}

}  // namespace remote_admin
