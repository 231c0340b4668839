/*
 * Forwards the merge, write and size operations of a protobuf message to script methods, picked by
 * index from a table.
 */
#include "script/adaptors/MessageAdaptor.h"

namespace Script {

std::vector<AdaptHelper::AdaptMethod> Adapt_IMessage::Adaptor::GetAdaptMethods() const {
    // The order must match kMergeFrom, kWriteTo and kCalculateSize: WriteTo has index 1, so it is
    // the second entry.
    return {{"MergeFrom", 1, nullptr}, {"WriteTo", 1, nullptr}, {"CalculateSize", 0, nullptr}};
}

void Adapt_IMessage::Adaptor::MergeFrom(ProtoInput& input) {
    // The script gets shared ownership of the stream, so the input must already be owned by a
    // shared_ptr.
    Engine::Value args[] = {Engine::ValueTraits<std::shared_ptr<ProtoInput>>::To(input.shared_from_this())};
    Invoke(kMergeFrom, args);
}

void Adapt_IMessage::Adaptor::WriteTo(ProtoOutput& output) {
    Engine::Value args[] = {Engine::ValueTraits<std::shared_ptr<ProtoOutput>>::To(output.shared_from_this())};
    Invoke(kWriteTo, args);
}

int Adapt_IMessage::Adaptor::CalculateSize() {
    // No default is supplied here, unlike in the collection halves.
    return ResultAs<int>(Invoke(kCalculateSize, {}), "CalculateSize");
}

std::shared_ptr<CrossBindingAdaptor> Adapt_IMessage::Create() {
    return std::make_shared<RecordAdaptor<Adaptor>>("Adapt_IMessage", std::vector<std::string>{"IMessage"});
}

void RegisterMessageAdaptorTypes() {
    Engine::Types::Register<Adapt_IMessage::Adaptor>("Adapt_IMessage.Adaptor");
    HostRecords::Declare<Adapt_IMessage::Adaptor>();
}

}  // namespace Script
