#pragma once
#include <map>
#include <string>

// The attribute string of a rich-text tag, as in {span fontName="x" dy='2'}:
// each attribute preceded by exactly one blank, an XML name, '=' and a value
// in apostrophes or double quotes (no escapes). Every fault is reported,
// naming the data file being built.
std::map<std::string, std::string> ParseAttributes(const std::string& attributes);
