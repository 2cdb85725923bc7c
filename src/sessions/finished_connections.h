#pragma once

#include "sessions/captioned_model.h"
#include <QString>
#include <vector>

#include "store/config/regional.h"

class Clock;
class ShopFolder;

// The finished connections (tab_finalizadas): sessions that ended and still wait to be settled
// at the counter. Each entry is mirrored by a small file "<terminal>_<identification>.dat" in
// Terminais so that the list survives a restart.
class FinishedConnections : public CaptionedTableModel {
  Q_OBJECT

 public:
  static constexpr int kDefaultMaximum = 10;  // txtultimas_conexoes
  enum Column { Terminal = 0, Identification = 1, Code = 2 };

  FinishedConnections(const ShopFolder& shop, const Clock& clock, QObject* parent = nullptr);
  void setRegional(const RegionalFormat& regional) { regional_ = regional; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // The maximum number of entries: [Ultimas conexoes] Numero, else the window's field.
  int maximum() const;
  void setFieldMaximum(int value) { fieldMaximum_ = value; }

  // Adicionar_Conexao_Finalizada: false when the same code, name and nick are already listed.
  bool add(const QString& terminal, const QString& code, const QString& name, const QString& nick);
  bool Buscar_Codigo_Finalizado(const QString& code, const QString& name, const QString& nick) const;
  // Retirar_Conexao_Finalizada: the entries of the terminal and their files.
  void Retirar_Conexao_Finalizada(const QString& terminal);
  // mnuretirar_lista_fnl: one entry and its file.
  void removeEntry(int row);
  // mnulimpar_fnl (Deletar_Todos_Log_Finalizadas): every entry and its file.
  void clearAll();
  // Start-up: stale files deleted, then the list rebuilt from the files left.
  void Deletar_Log_Antigos();
  void Recuperar_Log_Finalizadas();

  QString cell(int row, int column) const;

 private:
  struct Entry {
    QString terminal, identification, code, name, nick;
  };
  QString fileOf(const Entry& e) const;
  void write(const Entry& e) const;
  QString today() const;

  const ShopFolder& shop_;
  const Clock& clock_;
  RegionalFormat regional_;
  std::vector<Entry> entries_;
  int fieldMaximum_ = kDefaultMaximum;
};
