#pragma once

#include <QString>
#include <vector>

#include "store/config/regional.h"

class Database;
class OperatorPrompt;

// The maintenance of customer groups (frmtipodecliente) and discount reasons
// (frmcadastro_descontos): every check tells its message of the dialog's section and writes
// nothing; the changes that touch several tables run in one transaction.
namespace groups {

struct GroupContext {
  Database& db;
  OperatorPrompt& prompt;
  RegionalFormat regional;
};

struct Group {
  qint64 codigo = 0;
  QString grupo, desconto;
};
std::vector<Group> listGroups(Database& db);

// cmdadicionar_Click: the name and a percentage 0..100; true when the group was added.
bool addGroup(const GroupContext& context, const QString& name, const QString& percentage);
// cmdeditar_Click for group `codigo` (0: none chosen), after the operator's confirmation. A new
// name is carried to the group's members, mileage tiers and debt limit.
bool editGroup(const GroupContext& context, qint64 codigo, const QString& name, const QString& percentage);
// cmdremover_Click: members move to "NENHUM", the groups' mileage tiers (discount and bonus)
// are dropped, then the groups; one transaction after the operator's confirmation.
bool removeGroups(const GroupContext& context, const std::vector<qint64>& codigos);

enum class FixedKind { None, Relative, Absolute };

struct Reason {
  qint64 codigo = 0;
  QString motivo;
  bool fixo = false;
  QString relativo, absoluto;
};
// Every reason with code > 0, in code order.
std::vector<Reason> listReasons(Database& db);

struct ReasonInput {
  QString code;     // typed
  QString motivo;
  FixedKind kind = FixedKind::None;
  QString value;    // the percentage or the amount of a fixed reason
};
bool addReason(const GroupContext& context, const ReasonInput& input);
bool editReason(const GroupContext& context, qint64 codigo, const ReasonInput& input);
bool removeReasons(const GroupContext& context, const std::vector<qint64>& codigos);

}  // namespace groups
