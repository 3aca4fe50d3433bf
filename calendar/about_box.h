// lunard's About box: what the program is and when its program file was made.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace lunard {

class AboutBox : public QDialog {
  public:
    /// Builds the box for the program file at `programPath`, whose modification time dates it.
    AboutBox(const QString& programPath, QWidget* parent = nullptr);

    /// The "Version dated ..." line as the box shows it.
    QString versionDateText() const;

  private:
    QLabel* m_versionDate = nullptr;
};

}  // namespace lunard
