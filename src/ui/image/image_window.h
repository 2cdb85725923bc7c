#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QStatusBar;
class Server;
class StationImage;

// frmimagem: copies the set-up of one station onto another or onto all of them. A thin view
// over StationImage: it collects the choice, shows the copy's progress and status line, and
// keeps the apply button disabled while a copy runs.
class ImageWindow : public QWidget {
  Q_OBJECT

 public:
  ImageWindow(Server& server, StationImage& image, QWidget* parent = nullptr);

  // The list filler: every named terminal in both lists, the all entry in the destination list.
  void Listar_Micros();

 private:
  // chktelas follows chkconfig and chklista: cleared and disabled while both are off.
  void updatePictures();
  void cmdaplicar_Click();
  void onFinished();

  Server& server_;
  StationImage& image_;
  QComboBox* origin_;
  QComboBox* destination_;
  QCheckBox* config_;
  QCheckBox* list_;
  QCheckBox* pictures_;
  QCheckBox* shutdown_;
  QCheckBox* password_;
  QProgressBar* progress_;
  QStatusBar* status_;
  QPushButton* apply_;
};
