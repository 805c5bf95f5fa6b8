/*
 * Reads a hop-profile model from its text form, scores rows with it and writes it back as text.
 * LoadHopProfileModel reads a file up to a size bound and hands the bytes to ReadHopProfileModel,
 * where a ModelReader goes through them once, line by line, and throws HopProfileModelError at the
 * first fault. Checks that need the whole text, such as missing keys, wait until the last line has
 * been read. HopProfileModelText goes the other way and throws for a model whose text the reader
 * would refuse or read back differently, so a rule changed on one side has to change on the other.
 * Scoring adds the weighted features and the trees into a logit, then measures that against a cut
 * that moves with density.
 */
#include "detectors/HopProfileModel.h"

#include "model/QuotedExcerpt.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

namespace {

// An unknown name gives the size of the name table, one past the last index, so callers must test
// for it before using the result as an index.
constexpr std::size_t IndexOfFeature(std::string_view name)
{
    for (std::size_t i = 0; i < HopProfileFeatureNames.size(); ++i)
        if (HopProfileFeatureNames[i] == name)
            return i;
    return HopProfileFeatureNames.size();
}

// The third sphere's features are the tail of the row, so one comparison is enough; a feature
// added in the wrong part of the order would be classed wrongly.
bool OfThirdSphere(std::size_t feature) { return feature >= HopProfileFirstThirdSphereFeature; }

// The first split of the trees on a feature of the third sphere, if any.
const HopProfileTreeNode* SplitOnThirdSphere(const std::vector<HopProfileTree>& trees)
{
    // The leaf test must come first: a leaf's feature of -1 would turn into a huge std::size_t and
    // pass for a third-sphere feature.
    for (const HopProfileTree& tree : trees)
        for (const HopProfileTreeNode& node : tree.Nodes)
            if (!node.IsLeaf() && OfThirdSphere(static_cast<std::size_t>(node.Feature)))
                return &node;
    return nullptr;
}

// Strings at namespace scope in one source file are built from top to bottom, so Heading has to
// stay above the two first lines made from it.
const std::string Heading = "tarvolen hop-profile model";
const std::string FirstLine = Heading + " " + std::to_string(HopProfileModel::Version);
const std::string TreesFirstLine = Heading + " " + std::to_string(HopProfileModel::TreesVersion);

// Longer than any line a model holds (a note of a few hundred characters),
// short enough that a line of garbage is refused at once.
constexpr std::size_t MostLineBytes = 4096;
// The two bytes taken off are the "# " written before a note: 4096 - 2 = 4094 bytes of note still
// fit a line.
constexpr std::size_t MostNoteBytes = MostLineBytes - 2;

// to_chars without a precision writes the shortest text that reads back as the same double,
// whatever the locale. The longest such text, like -2.2250738585072014e-308, has 24 characters, so
// 32 are enough. Infinities and NaN also come out as words, which the error messages use.
std::string Number(double value)
{
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

// The names of the features from `first` on, comma-separated.
std::string FeatureList(std::size_t first = 0)
{
    std::string list;
    for (std::size_t i = first; i < HopProfileFeatureCount; ++i)
        list += (list.empty() ? "" : ", ") + std::string(HopProfileFeatureNames[i]);
    return list;
}

// Splits at runs of spaces and tabs, so blanks at either end or doubled between fields make no
// empty field. The fields are views into the line and hold no text of their own.
std::vector<std::string_view> FieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos)
            return fields;
        // When no blank follows, find_first_of gives npos, and the minimum turns that into the end
        // of the line.
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = end;
    }
}

// Signs, blanks, points and the empty text all fail here; leading zeros pass.
bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One key of the file: how its line is written, and how many fields follow the key.
struct KeyForm {
    std::string_view Key;
    // Used only in the message about a wrong number of fields; the number itself is checked
    // against Fields.
    std::string_view Form;
    std::size_t Fields;
};

// The field counts here are what keeps values[0] to values[3] in the Read functions within bounds:
// ReadLine compares them before it calls any of those. A key that gains a field needs both its
// form and its count changed.
constexpr std::array<KeyForm, 7> KeyForms{{
    {"hops", "hops 4", 1},
    {"intercept", "intercept NUMBER", 1},
    {"cut", "cut CUT DENSITY-CUT", 2},
    {"feature", "feature NAME WEIGHT DENSITY-WEIGHT", 3},
    {"tree", "tree NODES", 1},
    {"split", "split FEATURE THRESHOLD LEFT RIGHT", 4},
    {"leaf", "leaf VALUE", 1},
}};

// "a cut line", "an intercept line".
std::string ALine(std::string_view key)
{
    return (key.starts_with('i') ? "an " : "a ") + std::string(key) + " line";
}

bool IsTreeKey(std::string_view key) { return key == "tree" || key == "split" || key == "leaf"; }
// These are the keys a tree in progress accepts; "tree" is not among them, so trees cannot nest.
bool IsNodeKey(std::string_view key) { return key == "split" || key == "leaf"; }

// The tree whose node lines are being read.
struct OpenTree {
    std::size_t Line = 0;
    // The N of "tree N"; the tree closes when it has this many nodes.
    std::size_t Count = 0;
    // The line of the split each node is a child of; none for the root, and
    // for a node no split has named yet.
    std::vector<std::optional<std::size_t>> ParentLines;
};

// Reads a model's text line by line, remembering where each key was.
class ModelReader {
public:
    // Both views must outlive the reader. A reader serves for one Read, which moves the model out
    // of it.
    ModelReader(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    HopProfileModel Read()
    {
        // LoadHopProfileModel has its own bound while reading the file; this one covers text
        // handed in directly.
        if (text_.size() > MostHopProfileModelBytes)
            RefuseFile("not a hop-profile model: it is " + std::to_string(text_.size()) + " bytes, more than the " +
                       std::to_string(MostHopProfileModelBytes) + " a model may hold");
        if (text_.empty())
            RefuseFile("the file is empty; a hop-profile model's first line is \"" + FirstLine + "\"");
        std::size_t at = 0;
        while (at < text_.size()) {
            // The last line may lack its newline: end is then the size of the text and the next
            // start lies past it. A newline at the very end adds no empty line, so "a\nb\n" is two
            // lines.
            const std::size_t end = std::min(text_.find('\n', at), text_.size());
            ++line_;
            ReadLine(text_.substr(at, end - at));
            at = end + 1;
        }
        // Only now is it known that a key is missing or a tree was cut short; line_ still holds
        // the number of the last line.
        CheckComplete();
        return std::move(model_);
    }

private:
    [[noreturn]] void RefuseFile(const std::string& fault) const
    {
        throw HopProfileModelError(source_.empty() ? fault : std::string(source_) + ": " + fault);
    }
    [[noreturn]] void Refuse(const std::string& fault) const
    {
        RefuseFile("line " + std::to_string(line_) + ": " + fault);
    }

    void ReadLine(std::string_view line)
    {
        // Checked before the first line is even compared, so a binary file is named as such rather
        // than quoted back.
        if (line.find('\0') != std::string_view::npos)
            Refuse("a NUL byte: a hop-profile model is text");
        if (line.size() > MostLineBytes)
            Refuse("the line is " + std::to_string(line.size()) + " bytes long, more than the " +
                   std::to_string(MostLineBytes) + " a line of a model may hold");
        // A file that went through an editor that ends lines with CR LF reads the same.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Just one CR was taken off the end, so a line ending in two of them is refused here as
        // well.
        if (line.find('\r') != std::string_view::npos)
            Refuse("a carriage return within the line");
        // This comes before blank lines and notes are passed over, so neither may stand above the
        // first line.
        if (line_ == 1)
            return ReadFirstLine(line);
        const std::size_t start = line.find_first_not_of(" \t");
        // Blank lines are skipped but counted, so messages give the line an editor shows. Past
        // this point the line has at least one field, which fields.front() below relies on.
        if (start == std::string_view::npos)
            return;
        // Notes return before the check for an open tree, so they may stand between a tree's node
        // lines. Only their order is kept, not their place: HopProfileModelText writes them all
        // below the first line.
        if (line[start] == '#')
            return ReadNote(line.substr(start + 1));
        const std::vector<std::string_view> fields = FieldsOf(line);
        const auto form = std::find_if(KeyForms.begin(), KeyForms.end(),
                                       [&](const KeyForm& f) { return f.Key == fields.front(); });
        if (form == KeyForms.end())
            Refuse(QuotedExcerpt(fields.front()) + " is not a key of a hop-profile model; the keys are hops, intercept, "
                                                   "cut, feature, tree, split and leaf");
        // Asked before the number of fields, so that a tree line in a version-1 model is told
        // about the version even when it is also malformed.
        if (IsTreeKey(form->Key) && version_ == HopProfileModel::Version)
            Refuse(ALine(form->Key) + " in a version-1 model: trees need version " +
                   std::to_string(HopProfileModel::TreesVersion) + ", whose first line is \"" + TreesFirstLine + "\"");
        if (fields.size() - 1 != form->Fields)
            Refuse("a line \"" + std::string(form->Form) + "\" has " + std::to_string(form->Fields) + " field" +
                   (form->Fields == 1 ? "" : "s") + " after " + std::string(form->Key) + ", not " +
                   std::to_string(fields.size() - 1));
        const std::span<const std::string_view> values(fields.begin() + 1, fields.end());
        // Between "tree N" and its Nth node line only split and leaf lines pass. With "tree 3",
        // one split and then a cut line, the message says the cut came after 1 of 3 node lines.
        // Outside a tree the keys may come in any order.
        if (open_ && !IsNodeKey(form->Key))
            Refuse(ALine(form->Key) + " within the tree at line " + std::to_string(open_->Line) +
                   ", after " + std::to_string(model_.Trees.back().Nodes.size()) + " of its " +
                   std::to_string(open_->Count) + " node lines");
        if (form->Key == "hops")
            ReadHops(values[0]);
        else if (form->Key == "intercept")
            ReadIntercept(values[0]);
        else if (form->Key == "cut")
            ReadCut(values);
        else if (form->Key == "feature")
            ReadFeature(values);
        else if (form->Key == "tree")
            ReadTree(values[0]);
        else
            ReadNode(form->Key, values);
    }

    // The match is exact, down to a trailing blank. The plain first line leaves version_ at its
    // initial value.
    void ReadFirstLine(std::string_view line)
    {
        if (line == FirstLine)
            return;
        if (line == TreesFirstLine) {
            version_ = HopProfileModel::TreesVersion;
            return;
        }
        const std::string prefix = Heading + " ";
        // Digits after the heading mean a model of some other version, which deserves its own
        // message; "model 3" is told so, while "model 3b" gets the general one.
        if (line.starts_with(prefix) && AllDigits(line.substr(prefix.size())))
            Refuse("version " + std::string(line.substr(prefix.size())) + " is not known: this Tarvolen reads versions " +
                   std::to_string(HopProfileModel::Version) + " and " + std::to_string(HopProfileModel::TreesVersion));
        Refuse("the first line must be \"" + FirstLine + "\", not " + QuotedExcerpt(line));
    }

    void ReadNote(std::string_view note)
    {
        // Only the single space that the writer adds is removed, so a note's own indentation
        // survives: "#  x" is read as " x" and written as "#  x" again.
        if (note.starts_with(' '))
            note.remove_prefix(1);
        // Every note read can be written again as "# " and the note.
        if (note.size() > MostNoteBytes)
            Refuse("the note is " + std::to_string(note.size()) + " bytes long, more than the " +
                   std::to_string(MostNoteBytes) + " a note may hold");
        model_.Notes.emplace_back(note);
    }

    // Remembers the line of a key, refusing it the second time.
    void Once(std::optional<std::size_t>& seen, const std::string& what)
    {
        // The optional is both the flag and the line number, so the message can point at the first
        // occurrence.
        if (seen)
            Refuse("a second " + what + " (the first is line " + std::to_string(*seen) + ")");
        seen = line_;
    }

    double NumberOf(std::string_view text) const
    {
        double value = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range)
            Refuse(QuotedExcerpt(text) + " is beyond the range of a double");
        // from_chars stops at the first character it cannot use and accepts the words inf and nan.
        // The end test therefore refuses "1.5x", and isfinite refuses the words.
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            Refuse(QuotedExcerpt(text) + " is not a finite number");
        return value;
    }

    void ReadHops(std::string_view text)
    {
        Once(hops_, "hops line");
        // Compared as text, so a sign or a leading zero is refused too. Nothing is stored: the
        // line only confirms that the model was made for the same reach as the features here.
        if (text != std::to_string(HopProfileHops))
            Refuse("hops must be " + std::to_string(HopProfileHops) + ", the hops the features reach, not " +
                   QuotedExcerpt(text));
    }

    void ReadIntercept(std::string_view text)
    {
        Once(intercept_, "intercept line");
        model_.Intercept = NumberOf(text);
    }

    void ReadCut(std::span<const std::string_view> values)
    {
        Once(cut_, "cut line");
        model_.Cut = NumberOf(values[0]);
        model_.DensityCut = NumberOf(values[1]);
    }

    void ReadFeature(std::span<const std::string_view> values)
    {
        // The name decides the index, so feature lines may come in any order, and the same index
        // serves both weights and the record of lines seen.
        const std::size_t index = IndexOfFeature(values[0]);
        if (index == HopProfileFeatureCount)
            Refuse(QuotedExcerpt(values[0]) + " is not a hop-profile feature; the features are " + FeatureList());
        Once(features_[index], "feature line for \"" + std::string(values[0]) + "\"");
        model_.Weights[index] = NumberOf(values[1]);
        model_.DensityWeights[index] = NumberOf(values[2]);
    }

    void ReadTree(std::string_view text)
    {
        std::size_t count = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        // A count of zero is refused because a tree needs a root: node 0 is where a walk starts.
        if (!AllDigits(text) || error != std::errc() || end != text.data() + text.size() || count == 0 ||
            count > MostHopProfileTreeNodes)
            Refuse("a tree's node count must be a whole number from 1 to " + std::to_string(MostHopProfileTreeNodes) +
                   ", not " + QuotedExcerpt(text));
        if (model_.Trees.size() == MostHopProfileTrees)
            Refuse("a tree beyond the " + std::to_string(MostHopProfileTrees) + " a model may hold");
        model_.Trees.emplace_back().Nodes.reserve(count);
        // Every parent line starts empty. From here until ReadNode closes the tree, open_ is set
        // and the last tree in the model is the one being filled.
        open_ = OpenTree{line_, count, std::vector<std::optional<std::size_t>>(count)};
    }

    void ReadNode(std::string_view key, std::span<const std::string_view> values)
    {
        if (!open_)
            Refuse(ALine(key) + " outside a tree: a tree's node lines follow its line \"tree N\", "
                   "exactly N of them");
        std::vector<HopProfileTreeNode>& nodes = model_.Trees.back().Nodes;
        // A node's number is its place among the tree's node lines; the file never writes it out.
        const std::size_t at = nodes.size();
        // A child comes after its parent, so by its own line every parent it can have has been read.
        if (at > 0 && !open_->ParentLines[at])
            Refuse("node " + std::to_string(at) + " of the tree at line " + std::to_string(open_->Line) +
                   " is the child of no split before it: every node but the root is the child of one split");
        HopProfileTreeNode node;
        // For "tree 3" with a split to 1 and 2 and then two leaves, the split marks nodes 1 and 2
        // as having a parent, and each leaf then finds its mark. The last node is bound to be a
        // leaf, since no later node is left to be a child.
        if (key == "leaf")
            node.Value = NumberOf(values[0]);
        else
            node = SplitOf(values, at);
        nodes.push_back(node);
        // A tree of one leaf closes on the line right after its "tree 1".
        if (nodes.size() == open_->Count)
            open_.reset();
    }

    HopProfileTreeNode SplitOf(std::span<const std::string_view> values, std::size_t at)
    {
        HopProfileTreeNode split;
        const std::size_t feature = IndexOfFeature(values[0]);
        if (feature == HopProfileFeatureCount)
            Refuse(QuotedExcerpt(values[0]) + " is not a hop-profile feature; the features are " + FeatureList());
        split.Feature = static_cast<int>(feature);
        split.Threshold = NumberOf(values[1]);
        const std::size_t left = ChildOf(values[2], "left", at);
        const std::size_t right = ChildOf(values[3], "right", at);
        // Without this test the loop below would still refuse the line, but would name the split's
        // own line as that of another parent.
        if (left == right)
            Refuse("the split's two children are the same node, " + std::to_string(left));
        for (const std::size_t child : {left, right}) {
            // A mark set here is what ReadNode looks for when it reaches the child. One parent for
            // each node but the root makes the nodes a tree rather than a graph with shared parts.
            std::optional<std::size_t>& parent = open_->ParentLines[child];
            if (parent)
                Refuse("node " + std::to_string(child) + " is already the child of the split at line " +
                       std::to_string(*parent) + ": a node has one parent");
            parent = line_;
        }
        split.Left = static_cast<int>(left);
        split.Right = static_cast<int>(right);
        return split;
    }

    // A split's child: a node after the split `at`, within the open tree.
    std::size_t ChildOf(std::string_view text, std::string_view side, std::size_t at) const
    {
        const std::string which = "the split's " + std::string(side) + " child";
        std::size_t child = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), child);
        // Text that is no number gets its own message; digits too many for std::size_t pass this
        // test, fail in from_chars and are reported below as outside the tree.
        if (!AllDigits(text))
            Refuse(which + " must be a node's place in the tree, a whole number, not " + QuotedExcerpt(text));
        if (error != std::errc() || end != text.data() + text.size() || child >= open_->Count)
            Refuse(which + ", " + QuotedExcerpt(text) + ", is not within the tree's " + std::to_string(open_->Count) +
                   " node" + (open_->Count == 1 ? "" : "s") + " (0 to " + std::to_string(open_->Count - 1) + ")");
        // Children lie strictly after their parent, so a walk moves forward through the nodes and
        // must end at a leaf: no cycle can be written. Node 2 may name node 3, but not 2 or 1.
        if (child <= at)
            Refuse(which + ", node " + std::to_string(child) + ", is not after the split, node " + std::to_string(at) +
                   ": a child comes after its parent");
        return child;
    }

    void CheckComplete() const
    {
        const auto missing = [&](const std::string& what) {
            RefuseFile("the model ends at line " + std::to_string(line_) + " without " + what);
        };
        // A cut-off tree is reported before any missing key, as the keys may simply have been in
        // the part that is gone.
        if (open_)
            RefuseFile("the model ends at line " + std::to_string(line_) + " within the tree at line " +
                       std::to_string(open_->Line) + ", after " + std::to_string(model_.Trees.back().Nodes.size()) +
                       " of its " + std::to_string(open_->Count) + " node lines");
        // ReadLine keeps trees out of version 1 and this keeps version 2 from having none, so the
        // first line tells whether there are trees.
        if (version_ == HopProfileModel::TreesVersion && model_.Trees.empty())
            missing("a tree: a version-2 model holds at least one, and a model without trees is version 1");
        if (!hops_)
            missing("a hops line");
        if (!intercept_)
            missing("an intercept line");
        if (!cut_)
            missing("a cut line");
        // A model of two spheres may leave out every feature of the third, as the files before them did.
        const bool twoSpheres = std::none_of(features_.begin() + HopProfileFirstThirdSphereFeature, features_.end(),
                                             [](const std::optional<std::size_t>& line) { return line.has_value(); });
        std::string absent;
        std::size_t count = 0;
        // One feature line of the third sphere is enough to make all of them required. The names
        // are gathered first, so one message lists everything absent.
        for (std::size_t i = 0; i < HopProfileFeatureCount; ++i)
            if (!features_[i] && !(twoSpheres && OfThirdSphere(i))) {
                absent += (absent.empty() ? "\"" : ", \"") + std::string(HopProfileFeatureNames[i]) + "\"";
                ++count;
            }
        if (count > 0)
            missing(count == 1 ? "a feature line for " + absent : "feature lines for " + absent);
        if (twoSpheres)
            CheckNoSplitOnThirdSphere();
    }

    // Spheres() answers Three for a model with such a split, which would contradict its missing
    // feature lines.
    void CheckNoSplitOnThirdSphere() const
    {
        if (const HopProfileTreeNode* split = SplitOnThirdSphere(model_.Trees)) {
            const std::string name(HopProfileFeatureNames[static_cast<std::size_t>(split->Feature)]);
            RefuseFile("a tree splits on \"" + name + "\", but the model has no feature lines of the third sphere (" +
                       FeatureList(HopProfileFirstThirdSphereFeature) +
                       "): a model that leaves them out weighs none of them");
        }
    }

    std::string_view text_;
    std::string_view source_;
    std::size_t line_ = 0;
    HopProfileModel model_;
    std::optional<std::size_t> hops_;
    std::optional<std::size_t> intercept_;
    std::optional<std::size_t> cut_;
    // The line of each feature, indexed like the weights; empty while none has been read.
    std::array<std::optional<std::size_t>, HopProfileFeatureCount> features_{};
    int version_ = HopProfileModel::Version;
    std::optional<OpenTree> open_;
};

// Why the tree cannot be written as a file that reads back the same, if it cannot.
std::optional<std::string> TreeFault(const HopProfileTree& tree)
{
    const std::size_t count = tree.Nodes.size();
    if (count == 0 || count > MostHopProfileTreeNodes)
        return "it has " + std::to_string(count) + " nodes, not 1 to " + std::to_string(MostHopProfileTreeNodes);
    std::vector<bool> hasParent(count, false);
    // One pass is enough: children must come after their parent, so by the time a node is reached
    // every split that could name it has been seen. These are the reader's rules again, applied to
    // nodes built in memory.
    for (std::size_t at = 0; at < count; ++at) {
        const HopProfileTreeNode& node = tree.Nodes[at];
        const std::string name = "node " + std::to_string(at);
        if (at > 0 && !hasParent[at])
            return name + " is the child of no split before it";
        if (node.Feature < -1 || node.Feature >= static_cast<int>(HopProfileFeatureCount))
            return name + "'s feature index " + std::to_string(node.Feature) + " is no feature's, nor -1 for a leaf";
        if (node.IsLeaf()) {
            if (!std::isfinite(node.Value))
                return name + "'s value " + Number(node.Value) + " is not finite";
            // A leaf line carries only the value, so anything else set on the node would come back
            // as zero.
            if (node.Threshold != 0.0 || node.Left != 0 || node.Right != 0)
                return name + " is a leaf with a threshold or children, which its line does not hold";
            continue;
        }
        if (node.Value != 0.0)
            return name + " is a split with a value, which its line does not hold";
        if (!std::isfinite(node.Threshold))
            return name + "'s threshold " + Number(node.Threshold) + " is not finite";
        if (node.Left == node.Right)
            return name + "'s two children are the same node";
        for (const int child : {node.Left, node.Right}) {
            // This also refuses negative children, and it must come before hasParent is indexed
            // with the child.
            if (child <= static_cast<int>(at) || child >= static_cast<int>(count))
                return name + "'s child " + std::to_string(child) + " is not after it within the tree";
            if (hasParent[static_cast<std::size_t>(child)])
                return "node " + std::to_string(child) + " is the child of two splits";
            hasParent[static_cast<std::size_t>(child)] = true;
        }
    }
    return std::nullopt;
}

// Relies on TreeFault having passed the tree: the feature index is used here without a check.
std::string TreeText(const HopProfileTree& tree)
{
    std::string text = "tree " + std::to_string(tree.Nodes.size()) + "\n";
    for (const HopProfileTreeNode& node : tree.Nodes)
        text += node.IsLeaf() ? "leaf " + Number(node.Value) + "\n"
                              : "split " + std::string(HopProfileFeatureNames[static_cast<std::size_t>(node.Feature)]) +
                                    " " + Number(node.Threshold) + " " + std::to_string(node.Left) + " " +
                                    std::to_string(node.Right) + "\n";
    return text;
}

}  // namespace

double HopProfileModel::LinearLogit(const HopProfileRow& row) const
{
    const double density = row[HopProfileDensityFeature];
    double z = Intercept;
    // The density weight makes a feature's weight depend on the row's density. With weight 0.5,
    // density weight 0.2, feature 3 and density 2, the term is 1.5 + 1.2 = 2.7, the same as 3
    // times 0.9. The density feature itself so gets a term in its square.
    for (std::size_t i = 0; i < HopProfileFeatureCount; ++i)
        z += Weights[i] * row[i] + DensityWeights[i] * row[i] * density;
    return z;
}

double HopProfileModel::Logit(const HopProfileRow& row) const
{
    double z = LinearLogit(row);
    // Each tree is added to the running sum in order, starting from the linear part, just as
    // HopProfileForest::AddTo does. Summing the trees on their own first could round differently
    // and break the match to the last bit.
    for (const HopProfileTree& tree : Trees)
        z += tree.Of(row);
    return z;
}

HopProfileSpheres HopProfileModel::Spheres() const
{
    // Compared with exact zero on purpose: any other weight, however small, makes the score depend
    // on the feature.
    for (std::size_t i = HopProfileFirstThirdSphereFeature; i < HopProfileFeatureCount; ++i)
        if (Weights[i] != 0.0 || DensityWeights[i] != 0.0)
            return HopProfileSpheres::Three;
    return SplitOnThirdSphere(Trees) != nullptr ? HopProfileSpheres::Three : HopProfileSpheres::Two;
}

double HopProfileModel::Score(const HopProfileRow& row) const { return ScoreOfLogit(Logit(row), row); }

double HopProfileModel::ScoreOfLogit(double z, const HopProfileRow& row) const
{
    // The cut for this row: with Cut 1, DensityCut 0.5 and density 4 it is 3. A logit exactly on
    // the cut scores 2 / (1 + 1) = 1; above it the score falls towards 0, below it rises towards
    // 2.
    const double over = z - (Cut + DensityCut * row[HopProfileDensityFeature]);
    if (over > 0.0) {
        // e^-over cannot overflow here, and the score stays below 1 even
        // where over is too small for 2e/(1+e) to round below it.
        const double e = std::exp(-over);
        // The same curve as the last return, multiplied through by e^-over. For over = ln 3, e is
        // 1/3 and the score (2/3) / (4/3) = 0.5. The minimum keeps a score of 1 or more for logits
        // that are not over the cut.
        return std::min(2.0 * e / (1.0 + e), std::nextafter(1.0, 0.0));
    }
    // Here over is at most 0, so the exponential lies between 0 and 1; for over = -ln 3 the score
    // is 2 / (4/3) = 1.5. A NaN fails the comparison above and comes out of here as NaN.
    return 2.0 / (1.0 + std::exp(over));
}

HopProfileModel ReadHopProfileModel(std::string_view text, std::string_view source)
{
    return ModelReader(text, source).Read();
}

HopProfileModel LoadHopProfileModel(const std::filesystem::path& path)
{
    const std::string name = path.string();
    const auto refuse = [&](const std::string& fault, int systemError = 0) {
        throw HopProfileModelError(name + ": " + fault, systemError);
    };
    // The overload with an error code does not throw. If the path cannot be examined, the answer
    // is false and opening the file reports the trouble.
    std::error_code ignored;
    // On Linux a stream can open a folder and fail only on reading, which would give a less
    // helpful message.
    if (std::filesystem::is_directory(path, ignored))
        refuse("cannot open the hop-profile model: it is a folder", EISDIR);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        refuse(std::string("cannot open the hop-profile model: ") + std::strerror(errno), errno);
    // Read a block at a time, so a model of a few lines takes no more than
    // one; one byte past the bound tells a file too long without reading the rest of it.
    constexpr std::size_t Block = 64 * 1024;
    std::string text;
    while (file && text.size() <= MostHopProfileModelBytes) {
        const std::size_t at = text.size();
        // Grows by a block but never past the bound plus one, and is cut back below to the bytes
        // that really arrived. A short read sets the stream's fail state and ends the loop.
        text.resize(std::min(at + Block, MostHopProfileModelBytes + 1));
        file.read(text.data() + at, static_cast<std::streamsize>(text.size() - at));
        text.resize(at + static_cast<std::size_t>(file.gcount()));
    }
    // Reaching the end of the file also sets failbit, so only badbit tells a real read error.
    if (file.bad())
        refuse(std::string("cannot read the hop-profile model: ") + std::strerror(errno), errno);
    if (text.size() > MostHopProfileModelBytes)
        refuse("not a hop-profile model: it is larger than the " + std::to_string(MostHopProfileModelBytes) +
               " bytes a model may hold");
    return ReadHopProfileModel(text, name);
}

std::string HopProfileModelText(const HopProfileModel& model)
{
    // The reader refuses infinities and NaN, so they are stopped here, with the name of the value
    // at fault.
    const auto finite = [](double value, std::string_view what) {
        if (!std::isfinite(value))
            throw std::invalid_argument("a hop-profile model's " + std::string(what) + " must be finite to be written, not " +
                                        Number(value));
        return Number(value);
    };
    if (model.Trees.size() > MostHopProfileTrees)
        throw std::invalid_argument("a hop-profile model of " + std::to_string(model.Trees.size()) +
                                    " trees cannot be written: a model file holds at most " +
                                    std::to_string(MostHopProfileTrees));
    // All trees are checked before any text is made, since TreeText takes their indices as valid.
    for (std::size_t k = 0; k < model.Trees.size(); ++k)
        if (const std::optional<std::string> fault = TreeFault(model.Trees[k]))
            throw std::invalid_argument("a hop-profile model's tree " + std::to_string(k) + " cannot be written: " +
                                        *fault);
    std::string text = (model.Trees.empty() ? FirstLine : TreesFirstLine) + "\n";
    for (const std::string& note : model.Notes) {
        // The length 3 is given because the set contains a NUL, at which a plain C string would
        // end. A line break inside a note would make the rest of it a line of its own when read.
        if (note.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos || note.size() > MostNoteBytes)
            throw std::invalid_argument("a hop-profile model's note must be one line of at most " +
                                        std::to_string(MostNoteBytes) + " bytes to be written: " + QuotedExcerpt(note));
        text += note.empty() ? "#\n" : "# " + note + "\n";
    }
    text += "hops " + std::to_string(HopProfileHops) + "\n";
    text += "intercept " + finite(model.Intercept, "intercept") + "\n";
    text += "cut " + finite(model.Cut, "cut") + " " + finite(model.DensityCut, "density cut") + "\n";
    // A model of two spheres is written as the files before the third sphere were.
    const std::size_t features =
        model.Spheres() == HopProfileSpheres::Three ? HopProfileFeatureCount : HopProfileFirstThirdSphereFeature;
    // Leaving out the third sphere loses nothing: Spheres() answers Two only when all its weights
    // are zero and no tree splits on it.
    for (std::size_t i = 0; i < features; ++i) {
        const std::string name(HopProfileFeatureNames[i]);
        text += "feature " + name + " " + finite(model.Weights[i], name + " weight") + " " +
                finite(model.DensityWeights[i], name + " density weight") + "\n";
    }
    for (const HopProfileTree& tree : model.Trees)
        text += TreeText(tree);
    return text;
}
