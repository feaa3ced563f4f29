#pragma once
// The page setup dialog, `TPageSetupForm` ("Page Setup"): the print
// engine's units, margins, orientation, page-number, header and footer
// settings and their three fonts. "Set &Default" keeps the values of all
// fields in the per-user registry store; `ApplySavedPageSetup` puts those
// saved values into an engine.
//
// The window owning the engine calls `ApplySavedPageSetup` once after
// creating it (the dialog is made invisibly for that and destroyed).
//
// Stored under HKEY_CURRENT_USER "Software\Orvane 2003\PageSetupForm": the
// subkey "Position" ("Left", "Top", "Width", "Height", "WindowState") and
// the subkey "Values" (one value per control, named by the control's name;
// the font dialogs as name + "_Name", "_Size", "_Color", "_Bold", "_Italic").

#include "print/preview_printer.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace platform {
class MessageBoxService;
class RegistryStore;
class TextDialogs;
} // namespace platform

namespace print {

inline constexpr char kPageSetupKey[] = "Software\\Orvane 2003\\PageSetupForm";
inline constexpr char kSetDefaultQuestion[] = "Are you sure you want to save these values as the Default Settings?";

class TPageSetupForm final : public QDialog {
    Q_OBJECT
public:
    // `store` and `boxes` must outlive the dialog.
    TPageSetupForm(platform::RegistryStore& store, platform::MessageBoxService& boxes, QWidget* parent = nullptr);

    // Asks for the font of the three "&Font..." buttons; none: nothing is asked.
    platform::TextDialogs* fontDialogs = nullptr;
    // "Printer &Setup...".
    std::function<void()> printerSetup;

    // Fills the fields from the engine's settings.
    void LoadFrom(const TPreviewPrinter& printer);
    // "OK": copies the fields into the engine (a number that cannot be read
    // leaves its setting as it was).
    void ApplyTo(TPreviewPrinter& printer) const;

    // The stored values ("Values") over the fields; false when nothing is stored.
    bool LoadStoredValues();
    // Every field into "Values"; false when the store cannot be written.
    bool SaveStoredValues() const;
    // "Set &Default": asks, and on Yes saves the fields.
    void SetDefaultClick();

    // The fields as a test or the engine sees them, by control name.
    [[nodiscard]] QLineEdit* edit(const QString& name) const;
    [[nodiscard]] QRadioButton* radio(const QString& name) const;
    [[nodiscard]] const PageFont& fontOf(int index) const { return m_fonts.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] QString fontLabelText(int index) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showFont(int index);
    void updateShape();
    void savePosition() const;
    void loadPosition();

    platform::RegistryStore& m_store;
    platform::MessageBoxService& m_boxes;
    std::array<PageFont, 3> m_fonts{}; // header, footer, page number
    std::array<QLabel*, 3> m_fontLabels{};
    QLabel* m_shape = nullptr;
};

// Applies the saved page setup defaults to `printer`: the dialog is made
// without showing, filled from the engine, the stored values loaded over
// its fields and the fields copied back into the engine.
void ApplySavedPageSetup(TPreviewPrinter& printer, platform::RegistryStore& store,
                         platform::MessageBoxService& boxes);

} // namespace print
