/*
 * Declares the tariff editor window. It owns its TariffEditor by value, built from the server's
 * tariffs, prompt, regional format and currency, and keeps pointers to the widgets its slots read
 * and fill.
 */
#pragma once

#include <QDialog>
#include <array>
#include <optional>
#include <vector>

#include "charging/tariffs/tariff_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class Server;

// frmtarifas: the tariff editor. A thin view over TariffEditor; on closing after a change the
// stations' copies are revoked (InfTarifa.ini dropped, "<deletartarifas>" sent).
class TariffsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TariffsDialog(Server& server, QWidget* parent = nullptr);

  // Gives outside code read access to the editor the window works on.
  const TariffEditor& editor() const { return editor_; }
  void done(int result) override;

 private:
  TariffDraft draft() const;
  void show(const TariffDraft& d);
  void Lista_arquivo_tarifa();
  void lsthorarios_tarifas_Click();
  void cmdcadastrar_Click();
  void cmdexcluir_Click();
  void cmdnovo_Click();
  void cmdcalcular_Click();
  void cmdcalcular_descontos_Click();
  void cmdcalcular_simulador_Click();
  std::optional<TariffListLine> selected() const;

  Server& server_;
  TariffEditor editor_;
  // Tariff lines in the order shown in lsthorarios_tarifas_, refilled together with it.
  std::vector<TariffListLine> lines_;
  QComboBox* cmbservico_;
  QRadioButton* optdia_;
  QRadioButton* optdata_;
  QComboBox* cmbdias_;
  QLineEdit* txtdata_;
  QLineEdit* txthorario_inicio_;
  QLineEdit* txthorario_fim_;
  QLineEdit* txtsegundos_;
  QLineEdit* txtvalor_;
  // The arrays of four hold one widget per discount step; blockPrices_ holds the three calculator
  // results.
  std::array<QCheckBox*, 4> chkdesconto_{};
  std::array<QLineEdit*, 4> txtsegundos_apos_{};
  std::array<QLineEdit*, 4> txtporcentagem_{};
  std::array<QLabel*, 4> lbldesconto_valor_{};
  QListWidget* lsthorarios_tarifas_;
  QLineEdit* txtsimulador_preco_;
  std::array<QLabel*, 3> blockPrices_{};
  QLineEdit* txtsimulador_tempo_;
  QLabel* lblsimulador_resultado_;
};
