// The About box (IDD_ABOUT): what the program is, and the build line that dates it by its
// program file.
#pragma once

#include <QDialog>
#include <QString>
#include <map>

class AboutDialog : public QDialog {
  public:
    /// The box for the program file at `programPath`.
    explicit AboutDialog(QString programPath, QWidget* parent = nullptr);

    /// The control with template identifier `id`, or null.
    QWidget* control(int id) const;
    /// The build line as shown.
    QString buildLine() const;

  private:
    void onInitDialog();

    QString m_programPath;
    int m_target = 101;  ///< the control that receives the build line
    std::map<int, QWidget*> m_controls;
};
