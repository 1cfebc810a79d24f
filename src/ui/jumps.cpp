#include "ui/jumps.h"

#include "base/shown.h"

void Jumps::remember(Place place) {
    if (history.size() >= kHistoryDepth) history.erase(history.begin());
    history.push_back(place);
}

std::optional<Place> Jumps::takeBack() {
    if (history.empty()) return std::nullopt;
    const Place place = history.back();
    history.pop_back();
    return place;
}

std::string targetText(const Reference& reference) {
    switch (reference.form) {
        case TargetForm::Digits: return shownText(reference.digits);
        case TargetForm::Val: return "VAL \"" + shownText(reference.digits) + "\"";
        case TargetForm::Procedure: return shownText(reference.digits);
        case TargetForm::Expression: break;
    }
    return "...";
}

std::string followNotice(const Reference& reference, const std::vector<u16>& lineNumbers) {
    const std::string keyword = keywordText(reference);
    if (reference.computed && reference.form == TargetForm::Expression)
        return keyword + ": computed target, not followed";
    if (reference.form == TargetForm::Procedure)
        return reference.computed ? keyword + " " + targetText(reference) + ": no DEFPROC " + targetText(reference) + ", not followed" : "";
    // Digits the machine stops at: below 0 or above 65535.
    if (reference.computed) return keyword + " " + targetText(reference) + ": no line number, not followed";
    const std::string target = std::to_string(reference.target);
    std::string notice;
    if (reference.digitsDiffer)
        notice = keyword + " " + targetText(reference) + " hides " + target + ": goes to " + target;
    if (!reference.missing) return notice;
    if (!notice.empty()) notice += "; ";
    notice += "no line " + target + ": ";
    if (reference.landing == Reference::kPastEnd) return notice + "ends the program";
    return notice + "runs from " + std::to_string(lineNumbers[reference.landing]);
}
