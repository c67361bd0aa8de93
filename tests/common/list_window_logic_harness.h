#pragma once
// The list window's logic over stand-ins of its seven ports, loaded as the
// window loads it: the states it is created with, then load steps 4, 7 and
// 8. Ports is a struct holding them by these names: doc, scratch, window,
// files, clipboard, fonts, pointer. The tests' fakes are FakeListPorts; the
// benchmarks bring quiet ports and the real document of their own.

#include "document/fake_document_buffer.h"
#include "listing/fake_list_window.h"
#include "listing/list_window_logic.h"

namespace qm::test {

// Doc = DocumentBuffer & runs the logic on a document held elsewhere (the
// real control's, say).
template <typename Doc = FakeDocumentBuffer>
struct FakeListPorts
{
    Doc doc;
    FakeDocumentBuffer scratch{};
    FakeListWindow window{};
    FakeFileList files{};
    FakeClipboard clipboard{};
    FakeFontDialog fonts{};
    FakeMousePointer pointer{};
};

// The ports are a base, so they are built before the logic that holds them
// and outlive it.
template <typename Ports = FakeListPorts<>>
struct ListWindowLogicHarness : Ports
{
    ListWindowLogicHarness() { load(); }
    // For ports whose doc is a reference: the document it refers to.
    explicit ListWindowLogicHarness(DocumentBuffer &document) : Ports{document} { load(); }

    ListWindowLogic logic{ListWindowPorts{this->doc, this->scratch, this->window, this->files, this->clipboard,
                                          this->fonts, this->pointer}};

private:
    void load()
    {
        logic.applyCreationStates();
        logic.loadStep4();
        logic.loadStep7();
        logic.loadStep8();
    }
};

} // namespace qm::test
