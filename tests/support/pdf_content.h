#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "support/pdf_text.h"

/// A string the content streams of a PDF show, with the graphics state it is shown in: the
/// text rendering mode (0 fill, 2 fill and stroke, 3 neither), the line width, the fill and
/// stroke colours as their operands ("0.5 0 1 rg", "0 G"), and the shear and left edge of the
/// text matrix.
struct ShownText {
    std::string text;
    int mode = 0;
    double lineWidth = 1;
    std::string fill = "0 g";
    std::string stroke = "0 G";
    double shear = 0;
    double x = 0;
};

/// The strings the content streams of `pdf` show, in their order, each with the state it is
/// shown in as q and Q save and bring it back: the page read as a viewer reads it, whatever
/// the writer left out because it was set already.
inline std::vector<ShownText> shownTexts(const std::string& pdf) {
    const std::string content =
        commandOutput("qpdf --qdf --object-streams=disable '" + pdf + "' - 2>/dev/null");
    std::vector<ShownText> shown;
    std::vector<ShownText> saved;
    ShownText state;
    double leading = 0;
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line);) {
        const bool tj = line.size() > 3 && line.compare(line.size() - 3, 3, ")Tj") == 0;
        const bool quote = line.size() > 2 && line.compare(line.size() - 2, 2, ")'") == 0;
        if (line.size() > 1 && line[0] == '(' && (tj || quote)) {
            if (quote) state.x -= leading * state.shear;  // the next line, down the matrix
            state.text = line.substr(1, line.size() - (tj ? 4 : 3));
            shown.push_back(state);
            continue;
        }
        std::istringstream tokens(line);
        std::vector<std::string> operands;
        auto joined = [&](const std::string& op) {
            std::string out;
            for (const std::string& o : operands) out += o + ' ';
            return out + op;
        };
        for (std::string token; tokens >> token;) {
            if (token[0] == '/' || token[0] == '-' || token[0] == '.' ||
                (token[0] >= '0' && token[0] <= '9')) {
                operands.push_back(token);
                continue;
            }
            if (token == "q") {
                saved.push_back(state);
            } else if (token == "Q" && !saved.empty()) {
                state = saved.back();
                saved.pop_back();
            } else if (token == "Tr" && operands.size() == 1) {
                state.mode = std::stoi(operands[0]);
            } else if (token == "w" && operands.size() == 1) {
                state.lineWidth = std::stod(operands[0]);
            } else if (token == "rg" || token == "g") {
                state.fill = joined(token);
            } else if (token == "RG" || token == "G") {
                state.stroke = joined(token);
            } else if (token == "TL" && operands.size() == 1) {
                leading = std::stod(operands[0]);
            } else if (token == "Tm" && operands.size() == 6) {
                state.shear = std::stod(operands[2]);
                state.x = std::stod(operands[4]);
            }
            operands.clear();
        }
    }
    return shown;
}

/// The first of `strings` that holds `word`; an empty one when none does.
inline ShownText shownWith(const std::vector<ShownText>& strings, const std::string& word) {
    for (const ShownText& s : strings)
        if (s.text.find(word) != std::string::npos) return s;
    return {};
}
