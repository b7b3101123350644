--[[
TextBox: a caption in a box, drawn with a path and text.
@Text
The caption drawn inside the box.
@Margin
The space between the caption and the box, in staff positions (0 to 4).
]]
local t = {
  spec = {
    { id = "Text", label = "Caption", type = "text", default = "Caption" },
    { id = "Margin", label = "Margin", type = "float", default = 1, min = 0, max = 4 },
  },
}

local function box(p)
  kvtdraw.setFontClass("StaffBold")
  kvtdraw.setFontSize(4)
  local w, h = kvtdraw.calcTextSize(p.Text)
  local m = p.Margin
  return w + 2 * m / kvtdraw.getAspectRatio(), h + 2 * m, m
end

function t.width(p)
  local w = box(p)
  return w
end

function t.draw(p)
  local w, h, m = box(p)
  kvtdraw.setPen("solid", 0.2)
  kvtdraw.beginPath()
  kvtdraw.moveTo(0, 0)
  kvtdraw.line(w, 0)
  kvtdraw.line(w, h)
  kvtdraw.line(0, h)
  kvtdraw.closeFigure()
  kvtdraw.endPath("stroke")
  kvtdraw.moveTo(w / 2, h / 2)
  kvtdraw.alignText("middle", "center")
  kvtdraw.text(p.Text)
end

return t
