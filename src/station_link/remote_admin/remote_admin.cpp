#include "station_link/remote_admin/remote_admin.h"

#include <algorithm>

#include "station_link/station_link.h"
#include "store/prompt/operator_prompt.h"

namespace {
const QString kSection = QStringLiteral("frmconexão_avançada");
}  // namespace

RemoteAdmin::RemoteAdmin(StationLink& link, OperatorPrompt& prompt, QObject* parent)
    : QObject(parent), link_(link), prompt_(prompt) {
  connect(&link_, &StationLink::remoteAdminReceived, this, &RemoteAdmin::onUpdate);
}

bool RemoteAdmin::linkUp(int t) const {
  if (!link_.terminals().valid(t)) return false;
  const int s = link_.terminals().record(t).Indice_Conexao;
  SocketPool& pool = link_.pool();
  return s >= 0 && s <= pool.SocketUBound() && pool.State(s) == SocketPool::Connected;
}

void RemoteAdmin::refuse(const QString& key) {
  prompt_.tell(PromptMessage(kSection, key).withTitle(QStringLiteral("MsgBox1_3")).withIcon(PromptIcon::Warning));
}

void RemoteAdmin::refuseLinkDown(const QString& name) {
  // The terminal's name, when there is one, follows the text.
  prompt_.tell(PromptMessage(kSection, QStringLiteral("MsgBox2"))
                   .thenText(name)
                   .withTitle(QStringLiteral("MsgBox1_3"))
                   .withIcon(PromptIcon::Warning));
}

bool RemoteAdmin::reachable(int t) {
  if (t == kAllTerminals) {
    refuse(QStringLiteral("MsgBox6"));  // a question or a capture goes to one terminal
    return false;
  }
  if (!link_.terminals().valid(t)) {
    refuse(QStringLiteral("MsgBox1"));
    return false;
  }
  if (!linkUp(t)) {
    refuseLinkDown(link_.terminals().record(t).Identificacao);
    return false;
  }
  return true;
}

bool RemoteAdmin::send(int target, const std::function<QByteArray(bool)>& message) {
  if (target != kAllTerminals) {
    if (!reachable(target)) return false;
    link_.Enviar_Seguro(target, message(false));
    return true;
  }
  bool any = false;
  const QByteArray toAll = message(true);
  for (int t = 0; t < link_.terminals().count(); ++t) {
    if (!linkUp(t)) continue;
    link_.Enviar_Seguro(t, toAll);
    any = true;
  }
  if (!any) refuseLinkDown(QString());
  return any;
}

bool RemoteAdmin::setResolution(int target, int position) {
  return send(target, [&](bool) { return remote_admin::resolution(std::clamp(position, 1, 3)); });
}

bool RemoteAdmin::setVolume(int target, int value) {
  return send(target, [&](bool all) { return remote_admin::volume(value, all); });
}

bool RemoteAdmin::askVolumeRange(int t) {
  if (!reachable(t)) return false;
  link_.Enviar_Seguro(t, remote_admin::volumeRangeQuery());
  return true;
}

bool RemoteAdmin::askTaskList(int t, bool full) {
  if (!reachable(t)) return false;
  link_.Enviar_Seguro(t, remote_admin::taskListQuery(full));
  return true;
}

bool RemoteAdmin::playSound(int target, const QString& fileName) {
  if (target == kNoTerminal) return refuse(QStringLiteral("MsgBox1")), false;
  if (fileName.trimmed().isEmpty()) return refuse(QStringLiteral("MsgBox3")), false;
  return send(target, [&](bool) { return remote_admin::playSound(fileName); });
}

bool RemoteAdmin::runProgram(int target, const QString& path, int windowStyle, const QString& parameters) {
  if (target == kNoTerminal) return refuse(QStringLiteral("MsgBox1")), false;
  if (path.trimmed().isEmpty()) return refuse(QStringLiteral("MsgBox4")), false;
  return send(target, [&](bool all) { return remote_admin::runProgram(path, windowStyle, parameters, all); });
}

bool RemoteAdmin::endTask(int t, remote_admin::TaskBy by, const QString& task) {
  if (t == kNoTerminal || t == kAllTerminals) return reachable(t);
  if (task.trimmed().isEmpty()) return refuse(QStringLiteral("MsgBox5")), false;
  if (!reachable(t)) return false;
  link_.Enviar_Seguro(t, remote_admin::endTask(by, task));
  return true;
}

bool RemoteAdmin::power(int target, remote_admin::Power order) {
  return send(target, [&](bool) { return remote_admin::power(order); });
}

bool RemoteAdmin::sendMessage(int target, const QString& text, const remote_admin::MessageOptions& options) {
  if (target == kNoTerminal) return refuse(QStringLiteral("MsgBox1")), false;
  if (text.trimmed().isEmpty()) return refuse(QStringLiteral("MsgBox7")), false;
  return send(target, [&](bool all) { return remote_admin::operatorMessage(link_.conventions(), text, options, all); });
}

bool RemoteAdmin::cancelScheduledMessage(int target) {
  return send(target, [&](bool all) { return remote_admin::cancelScheduledMessage(link_.conventions(), all); });
}

void RemoteAdmin::onUpdate(const RemoteAdminUpdate& u) {
  if (u.programNotStarted) Q_EMIT programNotStarted(u.terminal);
  if (u.hasPrograms) Q_EMIT taskListReceived(u.terminal, u.programs);
  if (!u.hasMaxVolume && !u.hasMinVolume) return;
  VolumeRange& r = ranges_[u.terminal];
  if (u.hasMinVolume) r.minimum = u.minVolume;
  if (u.hasMaxVolume) r.maximum = u.maxVolume;
  // The volume control is enabled once both ends of the range are known.
  if (r.minimum && r.maximum) Q_EMIT volumeRangeReceived(u.terminal, *r.minimum, *r.maximum);
}
