/*
 * Keeps a band's elements in a vector and looks them up by name with a linear search. Where names
 * repeat, the first one added is found or removed.
 */
#include "Band.h"

#include <algorithm>
#include <stdexcept>

namespace report {

Band::Band(const QString& name, BandKind kind, double height) : height(height), name_(name), kind_(kind) {}

Element& Band::add(Element element)
{
    elements_.push_back(std::move(element));
    return elements_.back();
}

Element* Band::find(const QString& name)
{
    auto it = std::find_if(elements_.begin(), elements_.end(), [&](const Element& e) { return e.name == name; });
    return it == elements_.end() ? nullptr : &*it;
}

Element& Band::element(const QString& name)
{
    // Shares the search with find, turning its null result into an exception.
    if (Element* e = find(name))
        return *e;
    throw std::out_of_range("report::Band: " + name_.toStdString() + " has no element " + name.toStdString());
}

const Element& Band::element(const QString& name) const
{
    // The cast is harmless because the lookup changes nothing, and the result is const again.
    return const_cast<Band*>(this)->element(name);
}

bool Band::remove(const QString& name)
{
    auto it = std::find_if(elements_.begin(), elements_.end(), [&](const Element& e) { return e.name == name; });
    if (it == elements_.end())
        return false;
    elements_.erase(it);
    return true;
}

double Band::rightmostEdge() const
{
    // Starting from 0 means that boxes ending left of the band's edge never give a negative
    // result.
    double right = 0.0;
    for (const Element& e : elements_)
        if (e.enabled)
            right = std::max(right, e.box.left() + e.box.width());
    return right;
}

}   // namespace report
