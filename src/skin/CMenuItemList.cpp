/*
 * Builds a singly linked list of menu items, each owned by the one before it, with a tail pointer
 * for appending. Lookups walk it from the head, comparing either the command identifier or, for
 * pop-up items, the low 32 bits of the sub-menu handle.
 */
#include "skin/CMenuItemList.h"

#include <utility>

CMenuItemList::~CMenuItemList() {
    // Unlink iteratively: a long menu must not recurse once per node.
    std::unique_ptr<Node> node = std::move(m_head);
    while (node) node = std::move(node->next);
}

const CMenuItemList::Node* CMenuItemList::Append(std::u16string text, int position, unsigned id,
                                                 std::uintptr_t subMenu, int value1, int value2) {
    auto node = std::make_unique<Node>();
    node->text = std::move(text);
    node->position = position;
    node->id = id;
    node->subMenu = subMenu;
    node->value1 = value1;
    node->value2 = value2;
    Node* added = node.get();
    // The first item becomes the head; later ones hang from the tail.
    if (m_tail) {
        m_tail->next = std::move(node);
    } else {
        m_head = std::move(node);
    }
    m_tail = added;
    ++m_count;
    return added;
}

const CMenuItemList::Node* CMenuItemList::Find(unsigned itemId) const {
    for (const Node* n = m_head.get(); n; n = n->next.get()) {
        // A linear search in which the earliest match wins. A pop-up item with sub-menu
        // 0x100000ABC matches 0xABC and is never matched by its id.
        if (n->subMenu ? ItemIdOfSubMenu(n->subMenu) == itemId : n->id == itemId) return n;
    }
    return nullptr;
}

std::u16string CMenuItemList::Text(unsigned itemId) const {
    const Node* n = Find(itemId);
    return n ? n->text : std::u16string();
}

int CMenuItemList::Value1(unsigned itemId) const {
    const Node* n = Find(itemId);
    return n ? n->value1 : -1;
}

int CMenuItemList::Value2(unsigned itemId) const {
    const Node* n = Find(itemId);
    return n ? n->value2 : 0;
}
