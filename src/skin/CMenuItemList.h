#pragma once
// The items of one owner-drawn menu, in the order they were appended: text, menu position,
// command identifier, the sub-menu a pop-up item opens, and two values of the builder's own.
// The platform reports a pop-up item to its owner under the sub-menu's handle rather than a
// command identifier, so lookups accept either.
#include <cstdint>
#include <memory>
#include <string>

class CMenuItemList {
public:
    struct Node {
        std::u16string text;
        int position = 0;
        unsigned id = 0;
        std::uintptr_t subMenu = 0;  // 0 for command items and separators
        int value1 = -1;
        int value2 = 0;
        std::unique_ptr<Node> next;
    };

    CMenuItemList() = default;
    ~CMenuItemList();
    CMenuItemList(const CMenuItemList&) = delete;
    CMenuItemList& operator=(const CMenuItemList&) = delete;

    // Appends an item and returns it (nodes stay where they are until the list is destroyed).
    const Node* Append(std::u16string text, int position, unsigned id, std::uintptr_t subMenu,
                       int value1, int value2);

    // The item an owner-draw request names: a command item by its identifier, a pop-up item by
    // its sub-menu handle as the platform truncates it to 32 bits. nullptr when absent.
    const Node* Find(unsigned itemId) const;
    // Lookups by command identifier, with the values absent items give.
    std::u16string Text(unsigned itemId) const;
    int Value1(unsigned itemId) const;  // -1 when absent
    int Value2(unsigned itemId) const;  // 0 when absent
    int Count() const { return m_count; }
    // The first item (follow `next` for the others, in the order they were appended).
    const Node* First() const { return m_head.get(); }
    // The identifier under which the platform reports a pop-up item for this sub-menu.
    static unsigned ItemIdOfSubMenu(std::uintptr_t subMenu) {
        return static_cast<unsigned>(subMenu & 0xFFFFFFFFu);
    }

private:
    std::unique_ptr<Node> m_head;
    Node* m_tail = nullptr;
    int m_count = 0;
};
