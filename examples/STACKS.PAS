unit Stacks;
{ A bounded stack of words. }
interface

const
  StackSize = 64;

type
  TStack = record
    Top: Integer;
    Items: array[1..StackSize] of Word;
  end;

procedure Clear(var S: TStack);
procedure Push(var S: TStack; W: Word);
function Pop(var S: TStack): Word;

implementation

   (*-
   [Function]
     Clear(S): empties S.
   -*)
procedure Clear(var S: TStack);
begin
  S.Top := 0;
end;

(*-
[FUNCTION]
  Push(S, W): puts W on top of S. A full stack keeps its items.
-*)
procedure Push(var S: TStack; W: Word);
begin
  if S.Top < StackSize then
  begin
    Inc(S.Top);
    S.Items[S.Top] := W;
  end;
end;

{ A marker outside a documentation block counts too:
[FUNCTION]
}
function Pop(var S: TStack): Word;
begin
  Pop := 0;
  if S.Top > 0 then
  begin
    Pop := S.Items[S.Top];
    Dec(S.Top);
  end;
end;

end.
