#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

#include "station_link/remote_admin/remote_admin_messages.h"

class OperatorPrompt;
class StationLink;
struct PromptMessage;
struct RemoteAdminUpdate;

// The operations of the remote-administration window frmconexão_avançada and of the operator
// message: each checks its choice (a refusal MsgBox1 … MsgBox7 of frmconexão_avançada, title
// MsgBox1_3, and nothing is sent), then sends its command with the guarded send to one terminal
// or, for the target kAllTerminals, to every terminal whose link is up. What stations answer
// (volume range, task list, a program that could not start) is passed on as signals for the
// window; no answer is awaited.
class RemoteAdmin : public QObject {
  Q_OBJECT

 public:
  static constexpr int kNoTerminal = -1;
  static constexpr int kAllTerminals = -2;

  RemoteAdmin(StationLink& link, OperatorPrompt& prompt, QObject* parent = nullptr);

  bool setResolution(int target, int position);
  bool setVolume(int target, int value);
  bool askVolumeRange(int terminal);
  bool askTaskList(int terminal, bool full);
  bool playSound(int target, const QString& fileName);
  bool runProgram(int target, const QString& path, int windowStyle, const QString& parameters);
  bool endTask(int terminal, remote_admin::TaskBy by, const QString& task);
  bool power(int target, remote_admin::Power order);
  bool sendMessage(int target, const QString& text, const remote_admin::MessageOptions& options);
  bool cancelScheduledMessage(int target);

  // Whether the terminal's link is up (a command can reach it).
  bool linkUp(int terminal) const;
  // Whether one terminal was chosen and its link is up; otherwise the refusal is told.
  bool reachable(int terminal);

 Q_SIGNALS:
  void volumeRangeReceived(int terminal, int minimum, int maximum);
  void taskListReceived(int terminal, const QStringList& tasks);
  void programNotStarted(int terminal);

 private:
  void onUpdate(const RemoteAdminUpdate& update);
  // Sends `message` (built for one or for all) to the target; false when refused.
  bool send(int target, const std::function<QByteArray(bool all)>& message);
  void refuse(const QString& key);
  void refuseLinkDown(const QString& name);

  StationLink& link_;
  OperatorPrompt& prompt_;
  struct VolumeRange {
    std::optional<int> minimum, maximum;
  };
  std::map<int, VolumeRange> ranges_;
};
