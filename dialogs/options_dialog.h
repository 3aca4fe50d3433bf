// The Options dialog (IDD_OPTIONS): columns per page, tab stop interval, heading, line
// numbers and automatic start, and below them the text handling (UTF-8, wrapped lines, form
// feeds, highlighting), edited in place through pointers to the settings.
#pragma once

#include <QDialog>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;
struct TextHandling;

class OptionsDialog : public QDialog {
  public:
    /// A dialog over the five settings; `beep` sounds when OK finds a refused number.
    OptionsDialog(int* columns, int* tabs, bool* header, bool* lineNumbers, bool* autoStart,
                  std::function<void()> beep, QWidget* parent = nullptr);

    /// Edits the text handling through `values` too; until then its controls are greyed.
    void editTextHandling(TextHandling* values);

    /// The control with template identifier `id`, or null.
    QWidget* control(int id) const;
    QLineEdit* columnsEdit() const;
    QLineEdit* tabsEdit() const;
    QCheckBox* checkBox(int id) const;
    QComboBox* encodingBox() const;

    /// Validates the numbers and the encoding (one iconv knows); on success stores the values
    /// through the pointers and ends with OK. Otherwise beeps and stays open with the text as the
    /// user left it.
    void accept() override;

  private:
    void onInitDialog();

    int* m_columns;
    int* m_tabs;
    bool* m_header;
    bool* m_lineNumbers;
    bool* m_autoStart;
    TextHandling* m_text = nullptr;
    std::function<void()> m_beep;
    std::map<int, QWidget*> m_controls;
};
