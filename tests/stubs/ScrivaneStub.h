#pragma once

#include <string>
#include <vector>

// What the stand-in HTML editor library records and answers: tests read and
// preset it through ScrivaneStubState() of the loaded stub. Texts are the GBK
// bytes that crossed the boundary.
struct ScrivaneStubRecord
{
    int created = 0, deleted = 0;
    std::vector<std::string> documents; // every DHTMLSetDocument, in order
    std::vector<std::string> baseFolders;
    std::vector<std::string> inserted; // every DHTMLInsertHtmlStr
    std::string document;              // what DHTMLGetDocument gives back
    std::string innerText;             // what DHTMLGetInnerText gives back
    bool modified = false;
};

extern "C" {
using ScrivaneStubStateFn = ScrivaneStubRecord *(*)();
}
