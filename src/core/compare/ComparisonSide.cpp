/*
 * Builds a comparison side from each kind of holder, recording in security and descriptions what
 * that holder keeps.
 */
#include "core/compare/ComparisonSide.h"

#include <utility>

#include "core/link/ImageSheetCopy.h"
#include "core/link/ReceiverImage.h"
#include "core/sheet/SettingsSheet.h"

ComparisonSide ComparisonSide::fromSheet(const SettingsSheet& sheet, const SecuritySettings& security)
{
    // Copies the sheet, so later edits to the caller's do not reach this side.
    return {std::make_shared<const SettingsSheet>(sheet), security, true};
}

ComparisonSide ComparisonSide::fromReceiver(const ReceiverImage& image)
{
    auto sheet = std::make_shared<SettingsSheet>();
    CopyImageToSheet(image, *sheet);
    return {std::move(sheet), SecurityFromImage(image), false};
}

ComparisonSide ComparisonSide::fromFile(std::shared_ptr<const SettingsSheet> sheet)
{
    // A default sheet replaces null, keeping the pointer never null.
    if (!sheet)
        sheet = std::make_shared<const SettingsSheet>();
    return {std::move(sheet), std::nullopt, true};
}
