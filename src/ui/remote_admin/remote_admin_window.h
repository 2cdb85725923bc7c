#pragma once

#include <QWidget>

class CaptureWindow;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class RemoteAdmin;
class ScreenCapture;
class Server;

// frmconexão_avançada: one station or all of them, and every remote-administration command.
// A thin view over RemoteAdmin and ScreenCapture: it collects the choices, the operations check
// and send them. The folders last browsed for a sound and a program are kept in config.ini.
class RemoteAdminWindow : public QWidget {
  Q_OBJECT

 public:
  RemoteAdminWindow(Server& server, RemoteAdmin& admin, ScreenCapture& capture, QWidget* parent = nullptr);

  // Listar_Micros: every named terminal, then the all entry.
  void Listar_Micros();
  CaptureWindow& captureWindow() { return *captureWindow_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  int target() const;
  // Info_terminal: the volume control waits for the chosen station's range.
  void Info_terminal();
  void browse(QLineEdit* field, QString* folder);
  void rememberFolders();

  void cmdcapturar_tela_Click();
  void cmdaplicar_resolu_Click();
  void cmdok_volume_Click();
  void cmdenviar_som_Click();
  void cmdexecutar_Click();
  void cmdfinalizar_tarefa_Click();
  void cmdok_desligar_Click();
  void cmdenviar_msg_Click();
  void cmdagendar_Click();

  Server& server_;
  RemoteAdmin& admin_;
  ScreenCapture& capture_;
  CaptureWindow* captureWindow_;
  QComboBox* terminals_;
  QSlider* resolution_;
  QSlider* volume_;
  QPushButton* volumeOk_;
  QLineEdit* sound_;
  QLineEdit* program_;
  QComboBox* windowStyle_;
  QLineEdit* parameters_;
  QListWidget* tasks_;
  QButtonGroup* taskBy_;
  QButtonGroup* power_;
  QLineEdit* message_;
  QCheckBox* messageSound_;
  QString soundFolder_, programFolder_;
};
