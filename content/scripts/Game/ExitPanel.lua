-- The words of the exit panel on the publisher's screens. Its leave button
-- ends the application, so the panel says what that costs: inside a book
-- level the book in the making is lost, anywhere else nothing is.
local ExitPanel = class("Game.ExitPanel")

function ExitPanel.Say(inBook)
    local bridge = SDKUseUI.Instance()
    local panel = bridge and bridge.panelExit
    if not panel or not IsAlive(panel) then return end
    local Say = Game.Say
    Say.Into(panel, "Panel/Title", Say.Text("exit_title"))
    Say.Into(panel, "Panel/Body", Say.Text(inBook and "exit_in_book" or "exit_kept"))
    Say.Into(panel, "Panel/Leave/Label", Say.Text("exit_leave"))
    Say.Into(panel, "Panel/Stay/Label", Say.Text("exit_stay"))
end

return ExitPanel
