--[[
Marker: a shape with a menu. The menu resets the size or picks the shape; the shape, the
fill and the size are typed properties that the property page shows as controls.
@Shape
The outline drawn: a box, an oval or a diamond.
@Filled
Whether the shape is filled.
@Size
How large the shape is, from 1 to 6 staff positions. Spinning the object changes it.
]]
local t = {
  spec = {
    Shape = { label = "Shape", type = "enum", list = { "box", "oval", "diamond" }, default = "box" },
    Filled = { label = "Filled", type = "bool", default = false },
    Size = { label = "Size", type = "int", default = 2, min = 1, max = 6 },
  },
  menu = {
    { type = "command", name = "Reset size" },
    { type = "choice", name = "Shape", list = { "box", "oval", "diamond" } },
  },
}

function t.menuInit(p)
  t.menu[2].default = p.Shape
  t.menu[1].disable = (p.Size == 2)
end

function t.menuClick(p, entry, choice)
  if entry == 1 then
    p.Size = 2
  elseif entry == 2 and choice then
    p.Shape = t.menu[2].list[choice]
  end
end

function t.spin(p, direction)
  p.Size = p.Size + (direction > 0 and 1 or -1)
end

function t.width(p) return p.Size end

function t.draw(p)
  local s = p.Size
  local r = kvtdraw.getAspectRatio()
  kvtdraw.setPen("solid", 0.2)
  kvtdraw.beginPath()
  if p.Shape == "oval" then
    kvtdraw.moveTo(s / 2, 0)
    kvtdraw.ellipse(s, s * r)
  elseif p.Shape == "diamond" then
    kvtdraw.moveTo(0, 0)
    kvtdraw.line(s / 2, s * r / 2)
    kvtdraw.line(s, 0)
    kvtdraw.line(s / 2, -s * r / 2)
    kvtdraw.closeFigure()
  else
    kvtdraw.moveTo(0, -s * r / 2)
    kvtdraw.rectangle(s, s * r)
  end
  kvtdraw.endPath(p.Filled and "strokeandfill" or "stroke")
end

return t
