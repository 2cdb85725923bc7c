#pragma once

#include <QString>

// What windows and operations ask of the operator who is logged in. The operator session
// provides both; tests may hand in their own.
class Permissions {
 public:
  virtual ~Permissions() = default;
  // Restrito(n): true when the logged-in operator, not an administrator, is restricted from
  // function n (1 .. 56).
  virtual bool Restrito(int key) const = 0;
};

class ActivityLog {
 public:
  virtual ~ActivityLog() = default;
  // Registrar_Atividade: one line in the logged-in operator's activity log; nothing when no
  // operator is logged in.
  virtual void Registrar_Atividade(const QString& text) = 0;
};
