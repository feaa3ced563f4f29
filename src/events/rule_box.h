#pragma once
// A repeat rule kept out of line. libical's rule type holds every BY... list
// at its largest (some 2.8 KB); most events of a large calendar have no rule,
// and those that have one share nothing else with it.

#include <libical/ical.h>

#include <memory>

namespace events::detail {

class RuleBox {
public:
    RuleBox() = default;
    RuleBox(const RuleBox& other) : m_rule(other.m_rule ? std::make_unique<icalrecurrencetype>(*other.m_rule) : nullptr) {}
    RuleBox(RuleBox&&) noexcept = default;
    RuleBox& operator=(const RuleBox& other)
    {
        if (this != &other)
            m_rule = other.m_rule ? std::make_unique<icalrecurrencetype>(*other.m_rule) : nullptr;
        return *this;
    }
    RuleBox& operator=(RuleBox&&) noexcept = default;
    RuleBox& operator=(const icalrecurrencetype& rule)
    {
        m_rule = std::make_unique<icalrecurrencetype>(rule);
        return *this;
    }

    // The rule; an empty one (no frequency) when none was set.
    [[nodiscard]] const icalrecurrencetype& operator*() const { return m_rule ? *m_rule : empty(); }
    [[nodiscard]] const icalrecurrencetype* operator->() const { return &**this; }
    [[nodiscard]] icalrecurrencetype* operator->()
    {
        if (!m_rule) {
            m_rule = std::make_unique<icalrecurrencetype>();
            icalrecurrencetype_clear(m_rule.get());
        }
        return m_rule.get();
    }

private:
    static const icalrecurrencetype& empty()
    {
        static const icalrecurrencetype none = [] {
            icalrecurrencetype r;
            icalrecurrencetype_clear(&r);
            return r;
        }();
        return none;
    }
    std::unique_ptr<icalrecurrencetype> m_rule;
};

} // namespace events::detail
