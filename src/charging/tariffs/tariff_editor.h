#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "charging/tariffs/tariff_folder.h"
#include "store/config/regional.h"
#include "store/prompt/operator_prompt.h"

// What the operator typed in the tariff editor frmtarifas.
struct TariffDraft {
  int service = -1;       // 0..3
  bool byDate = false;    // optdata: a calendar date, else optdia: weekdays
  std::vector<int> days;  // day indices (0 Sunday … 6 Saturday); several for a multi-day save
  QString date;           // txtdata, in the shop's date order
  QString start, end;     // txthorario_inicio, txthorario_fim: "hh:mm"
  QString block;          // txtsegundos: "hh:mm:ss"
  QString price;          // txtvalor
  struct Step {
    bool enabled = false;  // chkdesconto
    QString after;         // txtsegundos_apos: "hh:mm:ss"
    QString percent;       // txtporcentagem
  };
  std::array<Step, 4> steps{};
};

// One line of the list lsthorarios_tarifas.
struct TariffListLine {
  QString file;   // the tariff file's name
  int entry = 0;  // from 0
  QString text;   // service, day or date, window, block seconds, price, and "*" for steps
};

// The tariff editor's operations: checks, the overlap check, saving for one or several days,
// delete with its backup and renumbering, the list, the price calculator and the simulator.
// Every refusal and question goes through the prompt with the keys of section frmtarifas.
class TariffEditor {
 public:
  TariffEditor(TariffFolder folder, OperatorPrompt& prompt, RegionalFormat regional, QString currency);

  // The checks of a save, in order; the refusal shown, or nothing when the draft is sound.
  std::optional<PromptMessage> check(const TariffDraft& draft) const;
  // cmdcadastrar_Click: checks, overlap, confirmation, then the entry is written to every
  // target file. `replace` names a listed entry the draft takes the place of. True when written.
  bool save(const TariffDraft& draft, const std::optional<TariffListLine>& replace = std::nullopt);
  // cmdexcluir_Click: MsgBox21 without a selection; else the file's "B.dat" backup, the entry
  // removed and the ones after it renumbered.
  bool remove(const std::optional<TariffListLine>& selected);
  // Lista_arquivo_tarifa: every entry of every tariff file of the four services.
  std::vector<TariffListLine> list() const;
  // lsthorarios_tarifas_Click: the draft of a listed entry.
  TariffDraft draftOf(const TariffListLine& line) const;

  // cmdcalcular_Click: block prices of 30 s, 1 min and 2 min for a price per hour; empty when
  // the price cannot be read.
  QStringList blockPrices(const QString& pricePerHour) const;
  // cmdcalcular_simulador_Click: the price of `duration` ("hh:mm:ss") with the draft's block and
  // price, "###0.00"; empty after a refusal.
  QString simulate(const TariffDraft& draft, const QString& duration) const;

  // Whether anything was written since the editor opened (on closing, the stations' copies are
  // then revoked).
  bool changed() const { return changed_; }
  const TariffFolder& folder() const { return folder_; }

  // "hh:mm" with hours 0..23 and minutes 0..59 (blanks read as 0); -1 when invalid.
  static int clockMinutes(const QString& text);
  // "hh:mm:ss" with minutes and seconds 0..59 (blanks read as 0); -1 when invalid.
  static int durationSeconds(const QString& text);

 private:
  std::vector<QString> targetFiles(const TariffDraft& draft) const;
  std::optional<TariffEntry> entryOf(const TariffDraft& draft) const;
  PromptMessage message(const QString& key) const;
  void refuse(const PromptMessage& m) const { prompt_.tell(m); }

  TariffFolder folder_;
  OperatorPrompt& prompt_;
  RegionalFormat regional_;
  QString currency_;
  bool changed_ = false;
};
